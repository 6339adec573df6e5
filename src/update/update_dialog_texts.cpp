#include "update/update_dialog_texts.h"

#include "update/update_check.h"

namespace qr {
namespace {

std::string VersionText(int major, int minor) { return std::to_string(major) + "." + std::to_string(minor); }

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The reason of a failed check on one line, without its trailing break.
std::string FailureLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return kCheckFailedSentence + text;
}

}  // namespace

bool IsWebLink(const std::string& address) {
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(address, "http://")) schemeLength = 7;
    else if (StartsWithNoCase(address, "https://")) schemeLength = 8;
    else return false;
    if (address.size() == schemeLength || address[schemeLength] == '/') return false;  // no host
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

UpdateDialogTexts CheckingDialogTexts(int localMajor, int localMinor, const std::string& productPage) {
    return {VersionText(localMajor, localMinor), "", kCheckingText, productPage, IsWebLink(productPage)};
}

UpdateDialogTexts NoConnectionDialogTexts(const std::string& productPage) {
    return {"", "", "", productPage, IsWebLink(productPage)};
}

UpdateDialogTexts MakeUpdateDialogTexts(const CUpdateCheck& check) {
    UpdateDialogTexts texts;
    texts.localVersion = VersionText(check.localMajor(), check.localMinor());
    const CheckFileValues& web = check.web();
    texts.webVersion = VersionText(web.webMajor, web.webMinor);
    texts.link = web.downloadUrl;
    switch (check.status()) {
    case UpdateStatus::UpToDate: texts.statusSentence = kUpToDateSentence; break;
    case UpdateStatus::NewVersionAvailable: texts.statusSentence = kNewVersionSentence; break;
    case UpdateStatus::CheckFailed:
        texts.webVersion = "Unknown";
        texts.statusSentence = FailureLine(check.errorText());
        texts.link = "None";
        break;
    case UpdateStatus::NotChecked: texts.statusSentence = " "; break;
    }
    // A published version of 0.0 is no usable answer.
    if (web.webMajor == 0 && web.webMinor == 0) {
        texts.webVersion = "Unknown";
        if (check.status() != UpdateStatus::CheckFailed) texts.statusSentence = " ";
    }
    texts.linkIsWebLink = IsWebLink(texts.link);
    return texts;
}

}  // namespace qr
