#include "netupdate/net/update_index.h"

#include <gmock/gmock.h>

#include "platform/text.h"
#include "tests/host/firmware.h"

namespace {

std::string Entry(std::string_view version, std::string_view date, std::string_view path,
                  std::string_view lineEnd = "\r\n") {
    std::string text;
    text.append("<version> ").append(version).append(lineEnd);
    text.append("<release-date>\t").append(date).append(lineEnd);
    text.append("<path> ").append(path).append(lineEnd);
    return text;
}

std::string NameOf(const UPDATE_INDEX_ENTRY& entry) {
    return host::ToUtf8(TextView(entry.Name));
}

std::string FolderOf(const UPDATE_INDEX_ENTRY& entry) {
    return host::ToUtf8(TextView(entry.ROMPath));
}

TEST(UpdateIndex, OneEntryIsSplitIntoItsFields) {
    const UpdateIndex index = AnalyzeIdx(Entry("3900", "22/01/2018", "/pub/dir/FILE.zip"));
    ASSERT_EQ(index.size(), 1U);
    EXPECT_EQ(index[0].Version, 3900U);
    EXPECT_EQ(index[0].Day, 22);
    EXPECT_EQ(index[0].Month, 1);
    EXPECT_EQ(index[0].Year, 18);
    EXPECT_EQ(FolderOf(index[0]), "/pub/dir");
    EXPECT_EQ(NameOf(index[0]), "FILE.zip");
}

TEST(UpdateIndex, TheFirstEntryTakesOnTheNewestVersion) {
    const UpdateIndex index = AnalyzeIdx(
        Entry("3701", "1/1/2017", "/a/OLD.zip") + "some text between\n" + Entry("3900", "2/2/2018", "/b/NEW.zip") +
        Entry("3803", "3/3/2018", "/c/MID.zip") + Entry("3900", "4/4/2018", "/d/SAME.zip"));
    ASSERT_EQ(index.size(), 4U);
    EXPECT_EQ(index[0].Version, 3900U);
    EXPECT_EQ(NameOf(index[0]), "NEW.zip");
    EXPECT_EQ(FolderOf(index[0]), "/b");
    EXPECT_EQ(NameOf(index[2]), "MID.zip");
}

TEST(UpdateIndex, AnEntryCutShortEndsTheIndexAndOffersNothingOfItself) {
    // The newer entry lacks its path, and the one behind it must not lend it one.
    const std::string text = Entry("3701", "1/1/2017", "/a/OLD.zip") + "<version> 9999\n<release-date> 1/1/2019\n" +
                             Entry("3802", "1/1/2018", "/c/OTHER.zip");
    const UpdateIndex index = AnalyzeIdx(text);
    ASSERT_EQ(index.size(), 1U);
    EXPECT_EQ(index[0].Version, 3701U);
    EXPECT_EQ(NameOf(index[0]), "OLD.zip");

    EXPECT_TRUE(AnalyzeIdx(text.substr(0, text.find("OLD.zip") + 3)).size() == 1);
    EXPECT_TRUE(AnalyzeIdx("<version> 3900\n").empty());
}

TEST(UpdateIndex, OnlyTwentyEntriesAreRead) {
    std::string text;
    for (int i = 0; i < 21; ++i)
        text += Entry(std::to_string(3000 + i), "1/1/2018", "/f/F" + std::to_string(i) + ".zip");
    const UpdateIndex index = AnalyzeIdx(text);
    ASSERT_EQ(index.size(), MAX_UPDATE_INDEX_ENTRIES);
    EXPECT_EQ(index[0].Version, 3019U);
}

TEST(UpdateIndex, PathsKeepTheirWholeNameWithinTheirOwnLine) {
    struct Case {
        std::string text;
        std::string folder;
        std::string name;
    };
    const Case cases[] = {
        {Entry("3900", "1/1/2018", "/pub/FILE.zip", "\n"), "/pub", "FILE.zip"},
        {Entry("3900", "1/1/2018", "\\pub\\dir\\FILE.zip"), "\\pub\\dir", "FILE.zip"},
        {Entry("3900", "1/1/2018", "/FILE.zip"), "", "FILE.zip"},
        // A backslash further down does not belong to this path.
        {Entry("3900", "1/1/2018", "/pub/FILE.zip") + "notes\\later\n", "/pub", "FILE.zip"},
    };
    for (const Case& test : cases) {
        const UpdateIndex index = AnalyzeIdx(test.text);
        ASSERT_EQ(index.size(), 1U) << test.text;
        EXPECT_EQ(FolderOf(index[0]), test.folder) << test.text;
        EXPECT_EQ(NameOf(index[0]), test.name) << test.text;
    }
}

TEST(UpdateIndex, APathWithoutAFileNameIsPassedOver) {
    const UpdateIndex index = AnalyzeIdx(Entry("3999", "1/1/2018", "FILE.zip") + Entry("3999", "1/1/2018", "/dir/") +
                                         Entry("3801", "1/1/2018", "/ok/GOOD.zip"));
    ASSERT_EQ(index.size(), 1U);
    EXPECT_EQ(NameOf(index[0]), "GOOD.zip");
}

TEST(UpdateIndex, ADateLacksTheFieldsBehindAMissingSlash) {
    struct Case {
        std::string_view date;
        uint8_t day, month, year;
    };
    const Case cases[] = {{"5/6/2255", 5, 6, 255}, {"5/6", 5, 0, 0}, {"5", 0, 0, 0}, {"x/y/z", 0, 0, 48}};
    for (const Case& test : cases) {
        const UpdateIndex index = AnalyzeIdx(Entry("1", test.date, "/d/F.zip"));
        ASSERT_EQ(index.size(), 1U);
        EXPECT_EQ(index[0].Day, test.day) << test.date;
        EXPECT_EQ(index[0].Month, test.month) << test.date;
        EXPECT_EQ(index[0].Year, test.year) << test.date;
    }
}

} // namespace
