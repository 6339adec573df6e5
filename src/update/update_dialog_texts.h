#pragma once
// What the update dialog shows for a check, made in one place from its
// result.

#include <string>

namespace qr {

class CUpdateCheck;

inline constexpr const char* kUpToDateSentence = "You are using the latest version of Quietreaper";
inline constexpr const char* kNewVersionSentence =
    "A new Version is Available from Internet. Please Click on the Link to Get More Informations and Download "
    "the Latest release of Quietreaper";
inline constexpr const char* kCheckingText = "checking...";
inline constexpr const char* kCheckFailedSentence = "The check could not be made: ";
inline constexpr const char* kNoConnectionMessage =
    "Unable to Get Internet Connection !!! No Update Check Availalble ...";

struct UpdateDialogTexts {
    std::string localVersion;  // "4.3"
    std::string webVersion;    // "4.4", or "Unknown" without a usable answer
    std::string statusSentence;
    std::string link;          // the download address, "None" when there is none
    bool linkIsWebLink = false;  // only an http or https address is offered as a link
};

// The texts while the answer is awaited.
UpdateDialogTexts CheckingDialogTexts(int localMajor, int localMinor, const std::string& productPage);

// The texts when no check can be made for want of a connection: the
// fields stay empty, the link keeps the product page.
UpdateDialogTexts NoConnectionDialogTexts(const std::string& productPage);

// The texts for a finished check.
UpdateDialogTexts MakeUpdateDialogTexts(const CUpdateCheck& check);

// An http or https address with a host and no blank or control character:
// what may be handed to the browser from outside input.
bool IsWebLink(const std::string& address);

}  // namespace qr
