#pragma once
// Test support: the table test of a widget class. The table lists the class's published
// properties in their declared order, each with a text to write and the text it reads back as;
// the class's walk must list exactly these names, and each is written and read back once by its
// lower-case name, in table order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AsciiCase.h"
#include "core/ZelBaseClasses.h"

namespace zel::testing {

struct TPublishedRow {
    std::string Name;
    std::string Write;
    // Empty: reads back as written.
    std::string ReadBack;
};

inline void ExpectPublishedTable(TZelPersistent& Object, const std::vector<TPublishedRow>& Rows) {
    std::vector<std::string> expected, walked;
    for (const TPublishedRow& row : Rows) expected.push_back(row.Name);
    for (const TZelPropInfo* p : Object.ClassInfo().PublishedProperties()) walked.push_back(p->Name());
    EXPECT_EQ(walked, expected) << Object.ClassName();
    for (const TPublishedRow& row : Rows) {
        const std::string lower = AsciiLowerCase(row.Name);
        EXPECT_NO_THROW(Object.SetPropText(lower, row.Write)) << row.Name;
        EXPECT_EQ(Object.GetPropValue(lower).ToText(), row.ReadBack.empty() ? row.Write : row.ReadBack)
            << row.Name;
    }
}

}  // namespace zel::testing
