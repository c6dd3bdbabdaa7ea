/*
 * Exercises a table of texts that is filled one "key~value" pair at a time through AddString and
 * reads back as its pairs joined by CR LF. The tests write by property name through the host as
 * well as straight on the object, then look at the joined text, the entries and the key lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/PublishedTable.h"
#include "tests/ui/UiFixture.h"
#include "ui/ZelResourceStrings.h"

namespace zel {
namespace {

class ResourceStrings : public testing::UiFixture {
protected:
    ResourceStrings() { Register(TZelResourceStrings::StaticClass()); }
    TZelResourceStrings& Table() { return *host_.Add<TZelResourceStrings>("Texts", "TZelResourceStrings"); }
};

TEST_F(ResourceStrings, EveryPublishedPropertyInOrderByLowerCaseName) {
    testing::ExpectPublishedTable(
        Table(),
        {{"ParentName", "", ""}, {"Name", "R", ""}, {"Tag", "4", ""}, {"AddString", "Hello~Bonjour", ""}});
}

// A write reports success even when it stores nothing: "~x" has an empty key, while "no tilde" and
// "" have no separator, so that case reads back as an empty text.
TEST_F(ResourceStrings, WritesAddOrReplaceAndReadsJoinThePairs) {
    struct Case {
        std::vector<std::string> Writes;
        std::string Read;
    };
    const Case cases[] = {
        {{"Hello~Bonjour", "Hello~Salut"}, "Hello~Salut"},
        {{"~x", "no tilde", ""}, ""},
        {{"a~b~c"}, "a~b~c"},
        {{"first~one", "second~two"}, "first~one\r\nsecond~two"},
        // A replaced value keeps its key's first place; an empty value is a value.
        {{"first~one", "second~two", "first~uno", "third~"}, "first~uno\r\nsecond~two\r\nthird~"},
        // Keys are compared exactly.
        {{"Key~1", "key~2"}, "Key~1\r\nkey~2"},
    };
    for (const Case& c : cases) {
        Table();
        for (const std::string& w : c.Writes)
            EXPECT_TRUE(host_.SetObjectProperty("Texts", "AddString", w)) << w;
        EXPECT_EQ(host_.GetObjectValue("Texts", "AddString").ToText(), c.Read);
        // Frees the name "Texts", so that the next case starts from an empty table.
        host_.DeleteObjectByName("Texts");
    }
}

TEST_F(ResourceStrings, KeysAreFoundThroughTheHash) {
    TZelResourceStrings& t = Table();
    EXPECT_EQ(t.IndexOf("a"), -1);
    t.SetAddString("a~b~c");
    t.SetAddString("Hello~Bonjour");
    t.SetAddString("Hello~Salut");
    EXPECT_EQ(t.IndexOf("a"), 0);
    EXPECT_EQ(t.IndexOf("Hello"), 1);
    EXPECT_EQ(t.IndexOf("hello"), -1);
    // Three writes leave two entries, as the second Hello overwrites entry 1 in place. "a~b~c"
    // splits at its first tilde, so the rest, "b~c", is the value.
    ASSERT_EQ(t.Strings.size(), 2u);
    EXPECT_EQ(t.Strings[0].Value, "b~c");
    EXPECT_EQ(t.Strings[1].Value, "Salut");
    // Copying takes the object's base fields only, not the table.
    TZelResourceStrings& copy = *host_.Add<TZelResourceStrings>("Copy", "TZelResourceStrings");
    copy.Assign(&t);
    EXPECT_TRUE(copy.Strings.empty());
    EXPECT_EQ(copy.IndexOf("a"), -1);
}

}  // namespace
}  // namespace zel
