// The data set file: what a hand-written or copied file gives, where its
// first error is, and that a written file reads back as the same data set
// and the same bytes, whatever its names hold.
#include <gtest/gtest.h>

#include "data/data_set_file.h"

namespace qr {
namespace {

TEST(DataSetFile, ReadsAHandWrittenFileWithDefaultsCommentsAndCarriageReturns) {
    const DataSetFileRead read = ParseDataSetFile(
        "# copied by the fleet's tools\r\n"
        "\n"
        "name Night shift \r\n"
        "process  leading blank\n"
        "process tab\\there\\\\back\\x1b\\xFF\n"
        "process last without line break");
    ASSERT_TRUE(read.file) << read.error;
    EXPECT_EQ(read.file->dataSet.name, "Night shift ");
    EXPECT_EQ(read.file->dataSet.frequency, 60);
    EXPECT_EQ(read.file->dataSet.startupType, 0);
    EXPECT_TRUE(read.file->instant);
    EXPECT_EQ(read.file->dataSet.processNames,
              (std::vector<std::string>{" leading blank", "tab\there\\back\x1b\xff", "last without line break"}));
}

TEST(DataSetFile, NamesTheLineOfTheFirstError) {
    const std::string head = "name N\n";
    const struct {
        std::string text;
        int line;
        std::string says;
    } cases[] = {
        {head + "process a\nfrequency 0\n", 3, "frequency is a number of seconds from 1 to 86400"},
        {head + "frequency 86401\nprocess a\n", 2, "not \"86401\""},
        {head + "frequency 6O\nprocess a\n", 2, "not \"6O\""},
        {head + "frequency -5\nprocess a\n", 2, "not \"-5\""},
        {head + "frequency 99999999999\nprocess a\n", 2, "frequency"},
        {head + "automatic maybe\nprocess a\n", 2, "\"automatic\" is yes or no"},
        {head + "instant Yes\nprocess a\n", 2, "\"instant\" is yes or no"},
        {head + "process a\nname M\n", 3, "\"name\" is given a second time"},
        {head + "process a\nprocess b\nprocess a\n", 4, "\"a\" is given twice"},
        {head + "process bad\\q\n", 2, "a backslash that starts no escape"},
        {head + "process cut\\x4\n", 2, "a backslash that starts no escape"},
        {head + "process ends\\\n", 2, "a backslash that starts no escape"},
        {head + "process \n", 2, "an empty name"},
        {head + "process nul\\x00here\n", 2, "NUL"},
        {head + "processes a\n", 2, "unknown key \"processes\""},
        {head + "process\n", 2, "has no value"},
        {head + "\x1b[2Jname x\n", 2, "unknown key \"\\x1b[2Jname\""},
        {"process a\nprocess b\n", 2, "names no data set"},
        {head + "# nothing else\n", 2, "lists no process name"},
        {"", 1, "names no data set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DataSetFileRead read = ParseDataSetFile(c.text);
        EXPECT_FALSE(read.file);
        EXPECT_EQ(read.errorLine, c.line);
        EXPECT_TRUE(read.error.starts_with("line " + std::to_string(c.line) + ": ")) << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
    }
}

TEST(DataSetFile, HoldsAtMost1024ProcessNames) {
    std::string text = "name Many\n";
    for (int i = 0; i < 1025; ++i) text += "process p" + std::to_string(i) + "\n";
    const DataSetFileRead tooMany = ParseDataSetFile(text);
    EXPECT_EQ(tooMany.errorLine, 1026) << tooMany.error;
    text.resize(text.rfind("process p1024"));
    const DataSetFileRead full = ParseDataSetFile(text);
    ASSERT_TRUE(full.file) << full.error;
    EXPECT_EQ(full.file->dataSet.processNames.size(), 1024u);
}

TEST(DataSetFile, HostileNamesReadBackAsTheyWereAndTheTextStaysTheSame) {
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    DataSetFile file;
    file.dataSet = {"Night\nprocess injected\\x41", 3600, 1,
                    {"a\nname forged", "tab\tcr\rend", "\x1b]0;title\x07", "back\\slash\\x41", " # not a comment",
                     everyByte, "\xff\xfe not UTF-8"}};
    file.instant = false;
    const std::string text = DataSetFileText(file);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5 + 7) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_TRUE(text.starts_with("# Velmor Quietreaper scan-and-kill data set\n"
                                 "name Night\\nprocess injected\\\\x41\n"
                                 "frequency 3600\nautomatic yes\ninstant no\n"
                                 "process a\\nname forged\n"))
        << text;

    const DataSetFileRead read = ParseDataSetFile(text);
    ASSERT_TRUE(read.file) << read.error;
    EXPECT_EQ(read.file->dataSet.name, file.dataSet.name);
    EXPECT_EQ(read.file->dataSet.frequency, 3600);
    EXPECT_EQ(read.file->dataSet.startupType, 1);
    EXPECT_FALSE(read.file->instant);
    EXPECT_EQ(read.file->dataSet.processNames, file.dataSet.processNames);
    EXPECT_EQ(DataSetFileText(*read.file), text);
}

}  // namespace
}  // namespace qr
