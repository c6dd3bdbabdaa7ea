#pragma once
// What the start-up loaders of the data files share: opening a file with its failure lines, the
// attribute readers of the data files' text forms, the ";" lists of names and the exact scaling of
// a picture's sides.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/SFunctions.h"
#include "core/ZelParser.h"
#include "core/ZelProperties.h"
#include "game/play/GameConstants.h"
#include "game/play/Play.h"

namespace zel {

// Reads FileName (from the archive in archive mode, else from the loose Folder) into Document and
// gives its root, the first element. Logs Head + " (" + FileName + ")  File not found in
// FileFolder" or Head + " (" + FileName + ", " + native folder + ")  File not found" and gives
// none; a file that does not parse logs Head + " (...) Incorrect file" and gives what was built.
// With ArchiveMustParse an archive entry that does not parse raises instead (the loader's general
// failure line), while a loose file is still read as far as it goes.
const TZelXMLTag* OpenDataFile(const TPlay& Play, std::string_view Head, const std::string& FileName,
                               const std::string& Folder, TZelParser& Document,
                               bool ArchiveMustParse = false);
// The guard line of a loader's other failures: Head + Blank + "(" + FileName + ", " + native
// folder + ")".
std::string DataFileLine(const TPlay& Play, std::string_view Head, std::string_view Blank,
                         const std::string& FileName, const std::string& Folder);

// The child tag Name; raises when there is none.
const TZelXMLTag& RequiredTag(const TZelXMLTag& Parent, std::string_view Name);

// Each reader keeps the field as it was when the attribute is absent; a value that is not of its
// form raises.
void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, std::string& Field);
void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, std::int32_t& Field);
void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, TPoint& Field);
void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, TPoints& Field);
void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, TRect& Field);
// An integer list: blank-separated words, each read forgivingly.
void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, TIntegers& Field);
// A flag: "True"/"False" in any case or a number (0 false).
void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, std::uint8_t& Field);
// A decimal number with "." as separator.
void ReadAttribute(const TZelXMLTag& Tag, std::string_view Name, double& Field);

// The parts of a ";" list, with or without a last ";"; an empty text gives none.
TStrings SplitNames(std::string_view Text);

// Side × Numerator ÷ Denominator to the nearest integer, halves to even, computed exactly.
std::int32_t ScaledSide(std::int32_t Side, std::int32_t Numerator, std::int32_t Denominator);

// Loads the picture Name under its own name; an empty name loads nothing.
void LoadNamedPicture(const TPlay& Play, const std::string& Name);

// Loads the picture Name under its own name and gives its size, (0,0) when it did not load.
TSize LoadMeasured(const TPlay& Play, const std::string& Name);

// Makes the surface Copy of Source's size scaled by Numerator ÷ Denominator and draws Source into it
// at that zoom; gives the copy's size.
TSize MakeScaledCopy(const TPlay& Play, const std::string& Source, TSize Size, const std::string& Copy,
                     std::int32_t Numerator, std::int32_t Denominator);

}  // namespace zel
