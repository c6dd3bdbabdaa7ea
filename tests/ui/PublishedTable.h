#pragma once
// Test support: the table test of a widget class. The table lists the class's published
// properties in their declared order, each with a text to write and the text it reads back as;
// the class's walk must list exactly these names, and each is written and read back once by its
// lower-case name, in table order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "platform/AsciiCase.h"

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

// The rows of the object base, for a widget named Name without a parent in an 800 x 600 screen
// whose picture "pic" is known: the rows of every widget class begin with these.
inline std::vector<TPublishedRow> InterfaceObjectRows(const std::string& Name) {
    return {
        {"ParentName", "", ""},
        {"Name", Name, ""},
        {"Tag", "-3", ""},
        {"Style", "flat", ""},
        {"Left", "12", ""},
        {"Top", "13", ""},
        {"AutoSize", "ASCAPTION", "asCaption"},
        {"Picture", "pic", ""},
        {"PictureHAlign", "phaCenter", ""},
        {"PictureVAlign", "pvaBottom", ""},
        {"PictureShiftLeft", "3", ""},
        {"PictureShiftTop", "-4", ""},
        {"PictureAlpha", "200", ""},
        {"Width", "30", ""},
        {"Height", "40", ""},
        {"HAlign", "haRight", ""},
        {"VAlign", "vabottom", "vaBottom"},
        {"ShiftLeft", "-5", ""},
        {"ShiftTop", "6", ""},
        {"Visible", "true", "True"},
        {"OnDblClick", "a;", ""},
        {"OnKeyDown", "b;", ""},
        {"OnKeyPress", "c;", ""},
        {"OnKeyUp", "d;", ""},
        {"OnMouseDown", "e;", ""},
        {"OnMouseMove", "f;", ""},
        {"OnMouseGetOut", "g;", ""},
        {"OnMouseUp", "ShowModal Form=\"X\";", ""},
        {"OnMouseUpHotKey", "13;0,", ""},
        {"OnMouseWheel", "h;", ""},
        {"SoundKeyDown", "s1", ""},
        {"SoundKeyPress", "s2", ""},
        {"SoundKeyUp", "s3", ""},
        {"SoundMouseDown", "s4", ""},
        {"SoundMouseMove", "s5", ""},
        {"SoundMouseUp", "s6", ""},
        {"SoundMouseWheel", "s7", ""},
    };
}

// The rows a label adds, for a label known to the test font engine.
inline std::vector<TPublishedRow> LabelRows() {
    return {
        {"MouseOverPicture", "over", ""},
        {"MouseDownPicture", "down", ""},
        {"SourcesList", "", ""},
        {"FontName", "ZelUnicode", ""},
        {"Caption", "Hi \xC3\xA9", ""},
        {"FormatCaption", "%s \xE2\x82\xAC", ""},
        {"Alpha", "7", ""},
        {"Color", "255", ""},
        {"MouseOverColor", "65280", ""},
        {"ColorPower", "100", ""},
        {"Alignment", "tacenter", "taCenter"},
        {"Layout", "tlBottom", ""},
        {"TextShiftLeft", "1", ""},
        {"TextShiftTop", "2", ""},
        {"LineSpace", "3", ""},
        {"LetterSpace", "1", ""},
        {"TextDownShiftLeft", "1", ""},
        {"TextDownShiftTop", "1", ""},
        {"CharShiftAngle", "-10", ""},
        {"Floating", "true", "True"},
        {"Enabled", "false", "False"},
        {"DisabledColor", "5", ""},
        {"DisabledPicture", "dis", ""},
        {"Delimiter", " ,", ""},
        {"Hint", "hint \xC3\xA9", ""},
        {"Shadow", "TRUE", "True"},
        {"ShadowColor", "9", ""},
        {"ShadowAlpha", "8", ""},
        {"ShadowShiftX", "2", ""},
        {"ShadowShiftY", "3", ""},
        {"ClickableArea", "(1,2) (3,-4)", ""},
    };
}

}  // namespace zel::testing
