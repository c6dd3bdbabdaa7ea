// The data files' shared reading: failure lines, attribute forms, name lists, exact scaling.
#include "game/play/GameDataFiles.h"

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "core/ZelText.h"
#include "game/play/GameHost.h"

namespace zel {

const TZelXMLTag* OpenDataFile(const TPlay& Play, std::string_view Head, const std::string& FileName,
                               const std::string& Folder, TZelParser& Document, bool ArchiveMustParse) {
    IHostData& data = Play.Host.Data();
    // The parenthesis stays open here and each failure line closes it: without a folder for the
    // archive, with the native folder for a loose file.
    const std::string head = std::string(Head) + " (" + FileName;
    switch (data.ReadDocument(FileName, Folder, Document)) {
        case TDataRead::NotInArchive:
            LogError(head + ")  File not found in FileFolder");
            return nullptr;
        case TDataRead::NoSuchFile:
            LogError(head + ", " + data.NativeFolder(Folder) + ")  File not found");
            return nullptr;
        case TDataRead::DoesNotParse:
            // Only an archive entry raises, and only when the caller asked for it. Otherwise the
            // failure is logged and control goes on to the root below, so the caller gets the part
            // of the tree that was built.
            if (ArchiveMustParse && data.FromArchive()) throw EZelError("the archive entry does not parse");
            LogError(head + ", " + data.NativeFolder(Folder) + ") Incorrect file");
            break;
        case TDataRead::Read:
            break;
    }
    // A null result therefore means that the file was not found. A document that was read but
    // holds no element raises instead, so callers have two kinds of failure to handle.
    if (const TZelXMLTag* root = Document.FirstElement()) return root;
    throw EZelError("no root");
}

std::string DataFileLine(const TPlay& Play, std::string_view Head, std::string_view Blank,
                         const std::string& FileName, const std::string& Folder) {
    return std::string(Head) + std::string(Blank) + "(" + FileName + ", " +
           Play.Host.Data().NativeFolder(Folder) + ")";
}

const TZelXMLTag& RequiredTag(const TZelXMLTag& Parent, std::string_view Name) {
    const TZelXMLTag* tag = Parent.FindTag(Name);
    if (!tag) throw EZelError("no tag " + std::string(Name));
    return *tag;
}

void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, std::string& Field) {
    if (const TZelParserAttribute* attribute = Tag.FindAttribute(Name)) Field = attribute->Value();
}

void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, std::int32_t& Field) {
    if (const TZelParserAttribute* attribute = Tag.FindAttribute(Name)) Field = StrToInt(attribute->Value());
}

void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, TPoint& Field) {
    if (const TZelParserAttribute* attribute = Tag.FindAttribute(Name))
        Field = StrToPoint(attribute->Value());
}

void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, TPoints& Field) {
    if (const TZelParserAttribute* attribute = Tag.FindAttribute(Name))
        Field = StrToPoints(attribute->Value());
}

void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, TRect& Field) {
    if (const TZelParserAttribute* attribute = Tag.FindAttribute(Name)) Field = StrToRect(attribute->Value());
}

void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, TIntegers& Field) {
    if (const TZelParserAttribute* attribute = Tag.FindAttribute(Name))
        Field = StrToIntegers(attribute->Value());
}

void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, std::uint8_t& Field) {
    // The flag is kept as a byte, so whatever StrToBool accepts ends up as exactly 0 or 1.
    if (const TZelParserAttribute* attribute = Tag.FindAttribute(Name))
        Field = StrToBool(attribute->Value()) ? 1 : 0;
}

void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, double& Field) {
    if (const TZelParserAttribute* attribute = Tag.FindAttribute(Name)) {
        const std::optional<double> value = ParseFloat(attribute->Value());
        // The field is assigned only after the check, so a bad value raises with the field still
        // as it was.
        if (!value) throw EZelError("not a number: " + attribute->Value());
        Field = *value;
    }
}

TStrings SplitNames(std::string_view Text) {
    TStrings names = SplitString(Text, ';', false);
    // A last ";" ends the list; it starts no empty name.
    if (names.size() > 1 && names.back().empty()) names.pop_back();
    return names;
}

// The product is taken in 64 bits, where two 32-bit factors cannot overflow. The denominator has
// to be positive and the product not negative, because the rounding below expects a remainder
// between 0 and Denominator - 1.
std::int32_t ScaledSide(std::int32_t Side, std::int32_t Numerator, std::int32_t Denominator) {
    const std::int64_t product = std::int64_t{Side} * Numerator;
    std::int64_t quotient = product / Denominator;
    const std::int64_t twice = 2 * (product % Denominator);
    // Comparing twice the remainder avoids fractions. 5 × 1 ÷ 2 has quotient 2 and twice = 2, a
    // tie on an even quotient, so it stays 2; 7 × 1 ÷ 2 has the odd quotient 3 and becomes 4.
    if (twice > Denominator || (twice == Denominator && quotient % 2 != 0)) ++quotient;
    // A scale read from a data file may be anything: the side saturates instead of wrapping.
    return ClampToInt32(quotient);
}

void LoadNamedPicture(const TPlay& Play, const std::string& Name) {
    if (!Name.empty()) Play.Host.Drawing().LoadPicture(Name, Name);
}

TSize LoadMeasured(const TPlay& Play, const std::string& Name) {
    IHostDrawing& drawing = Play.Host.Drawing();
    drawing.LoadPicture(Name, Name);
    return drawing.SurfaceSize(Name);
}

TSize MakeScaledCopy(const TPlay& Play, const std::string& Source, TSize Size, const std::string& Copy,
                     std::int32_t Numerator, std::int32_t Denominator) {
    IHostDrawing& drawing = Play.Host.Drawing();
    // The copy has to exist before ZoomInto draws into it. A 101x50 source at 3 ÷ 4 gets a 76x38
    // surface: 75.75 rounds up, and the tie 37.5 goes to the even 38.
    drawing.CreateSurface(Copy, TSize{ScaledSide(Size.Width, Numerator, Denominator),
                                      ScaledSide(Size.Height, Numerator, Denominator)});
    // The cast comes before the division; in integers 3 ÷ 4 would be a zoom of 0.
    drawing.ZoomInto(Source, Copy, static_cast<double>(Numerator) / Denominator);
    // The size is asked from the drawing host, so the caller gets the surface's own size and not
    // the one requested.
    return drawing.SurfaceSize(Copy);
}

}  // namespace zel
