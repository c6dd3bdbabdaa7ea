// The one table of profile keys: every key the record keeps goes into the profile's file and
// comes back, loading and saving moving the same keys.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "core/ZelPropertyHolder.h"
#include "game/play/DateStamp.h"
#include "game/play/PlayerKeys.h"
#include "tests/core/CapturedLog.h"
#include "tests/core/TempFolder.h"

namespace zel {
namespace {

using testing::CapturedLog;
using testing::TempFolder;

const std::string kTemplate =
    std::string(ZEL_FIXTURES_DIR) + "/../../content/game/Data/Scripts/PlayersTemplate.xml";

// A record whose every key holds a value of its own, unlike any default: key i holds 1000 + i,
// a list the three values i, i + 1 and i + 2 (four for the choice games, longer than their
// least), the date the 5th of March 2024 at 13:45:10.
TPlayer DistinctRecord() {
    TPlayer player;
    for (std::size_t i = 0; i < kProfileKeys.size(); ++i) {
        const TProfileKey& key = kProfileKeys[i];
        const auto n = static_cast<std::int32_t>(i);
        switch (key.Type) {
            case TProfileKeyType::Integer:
                player.*key.Integer = 1000 + n;
                break;
            case TProfileKeyType::IntegerList:
                player.*key.List = {n, n + 1, n + 2, n + 3};
                break;
            case TProfileKeyType::Date:
                player.*key.Date = *DateStampFromText("05.03.2024 13:45:10");
                break;
        }
    }
    return player;
}

// The record's value of the key as text, for comparing whole records key by key.
std::string FieldText(const TPlayer& Player, const TProfileKey& Key) {
    switch (Key.Type) {
        case TProfileKeyType::Integer:
            return IntToStr(Player.*Key.Integer);
        case TProfileKeyType::IntegerList: {
            std::string text;
            for (const std::int32_t v : Player.*Key.List) text += IntToStr(v) + " ";
            return text;
        }
        case TProfileKeyType::Date:
            return DateStampToText(Player.*Key.Date);
    }
    return {};
}

// A players holder from the game's template with one profile, current.
std::unique_ptr<TZelPropertyHolder> HolderWithProfile() {
    auto holder = std::make_unique<TZelPropertyHolder>();
    EXPECT_TRUE(holder->SetByTemplateFromFile(kTemplate));
    holder->AddState("Ann");
    holder->SelectStateByName("Ann");
    holder->SetDefault();
    return holder;
}

TEST(PlayerKeys, EveryKeyIsNamedOnceAndDefinedByTheTemplate) {
    CapturedLog log;
    const auto holder = HolderWithProfile();
    std::set<std::string_view> names;
    for (const TProfileKey& key : kProfileKeys) {
        EXPECT_TRUE(names.insert(key.Key).second) << key.Key;
        EXPECT_GE(holder->IndexOfProperty(std::string(key.Key)), 0) << key.Key;
        const int fields = (key.Integer != nullptr) + (key.List != nullptr) + (key.Date != nullptr);
        EXPECT_EQ(fields, 1) << key.Key;
    }
}

TEST(PlayerKeys, SaveLoadSaveLoadKeepsEveryKey) {
    CapturedLog log;
    TempFolder folder;
    const TPlayer saved = DistinctRecord();
    auto holder = HolderWithProfile();
    SaveProfileKeys(*holder, saved);
    const std::string file = folder.Path("Players.dat");
    ASSERT_TRUE(holder->SaveToFile(file));

    // Every key is in the file, under its own name.
    TZelParser doc;
    doc.LoadFromFile(file);
    const TZelXMLTag* state = doc.GetTag(0)->GetTag(0);
    for (const TProfileKey& key : kProfileKeys) EXPECT_NE(state->FindTag(key.Key), nullptr) << key.Key;

    auto first = std::make_unique<TZelPropertyHolder>();
    ASSERT_TRUE(first->SetByTemplateFromFile(kTemplate));
    first->LoadFromFile(file);
    TPlayer loaded;
    LoadProfileKeys(*first, loaded);
    for (const TProfileKey& key : kProfileKeys) {
        SCOPED_TRACE(std::string(key.Key));
        if (key.LoadedAlways)
            EXPECT_EQ(loaded.*key.Integer, key.LoadedValue);
        else
            EXPECT_EQ(FieldText(loaded, key), FieldText(saved, key));
    }

    // The loaded record saved and loaded again is the same, key by key.
    SaveProfileKeys(*first, loaded);
    ASSERT_TRUE(first->SaveToFile(file));
    auto second = std::make_unique<TZelPropertyHolder>();
    ASSERT_TRUE(second->SetByTemplateFromFile(kTemplate));
    second->LoadFromFile(file);
    TPlayer again;
    LoadProfileKeys(*second, again);
    for (const TProfileKey& key : kProfileKeys)
        EXPECT_EQ(FieldText(again, key), FieldText(loaded, key)) << key.Key;
    for (const std::string& line : log.Warnings())
        EXPECT_EQ(line.find("Propery not found"), std::string::npos) << line;
    EXPECT_TRUE(log.Errors().empty());
}

TEST(PlayerKeys, LoadingLengthensShortListsAndAnEmptyDateIsTheDefault) {
    CapturedLog log;
    auto holder = HolderWithProfile();
    holder->SetIntegerArray("MiniGames", {2});
    holder->SetString("DataTitleSelect", "", -1);
    holder->SetInteger("Trays", 5, -1);
    TPlayer player;
    LoadProfileKeys(*holder, player);
    EXPECT_EQ(player.MiniGames, (TIntegers{2, 0, 0}));
    EXPECT_EQ(player.Trays, 1);
    EXPECT_EQ(player.DataTitleSelect, *DateStampFromText(kDefaultBonusDate));
}

}  // namespace
}  // namespace zel
