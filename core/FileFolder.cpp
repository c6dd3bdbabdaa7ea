/*
 * Reads files out of a single-file archive and lists file names, on disk or in an archive, by
 * wildcard masks. Open reads the header and directory and builds a hash index over the names; the
 * contents stay on disk until a name is asked for. A request then goes through IndexOf to
 * LoadEntry, which fills the memory stream that shares the entry's index. Both listing functions
 * split the mask list, compile each mask once and gather the matches in a TNameList.
 */
#include "core/FileFolder.h"

#include <algorithm>
#include <bitset>
#include <unordered_set>

#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "platform/AsciiCase.h"
#include "platform/ZelFiles.h"

namespace zel {

namespace {

std::uint16_t ReadU16LE(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::int32_t ReadI32LE(const std::uint8_t* p) {
    // The bytes are widened to unsigned before shifting, since a top byte of 0x80 or more would
    // not fit a signed shift by 24. Four bytes of 0xFF give -1, which LoadEntry refuses as an
    // offset or size.
    const std::uint32_t u = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                            (static_cast<std::uint32_t>(p[2]) << 16) |
                            (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(u);
}

const char* const kWrongFileName = "Cannot load file (wrong file name)";
const char* const kWrongFileSize = "Cannot load file (wrong file size)";

// A wildcard mask compiled once and matched against many names.
class TFileMask {
public:
    explicit TFileMask(std::string_view mask) {
        std::size_t i = 0;
        while (i < mask.size()) {
            const char c = mask[i++];
            if (c == '*') {
                tokens_.push_back({Kind::AnyRun, 0, {}, false});
            } else if (c == '?') {
                tokens_.push_back({Kind::AnyChar, 0, {}, false});
            } else if (c == '[') {
                i = ParseSet(mask, i);
            } else {
                // Literals are stored in lower case, so TokenMatches has to fold only the name's
                // character.
                tokens_.push_back({Kind::Literal, AsciiLower(c), {}, false});
            }
        }
        // Windows rule: "name.*" also matches "name" without a dot, so "*.*" matches every name.
        const std::size_t n = tokens_.size();
        dotStarEnd_ = n >= 2 && tokens_[n - 1].kind == Kind::AnyRun && tokens_[n - 2].kind == Kind::Literal &&
                      tokens_[n - 2].ch == '.';
    }

    bool Matches(std::string_view name) const {
        if (Match(name, tokens_.size())) return true;
        // The second try leaves off the final "." and "*" tokens. For "*.*" only the first "*"
        // remains, which matches "README".
        return dotStarEnd_ && Match(name, tokens_.size() - 2);
    }

private:
    enum class Kind { Literal, AnyChar, AnyRun, Set };
    struct Token {
        Kind kind;
        char ch;
        std::bitset<256> set;
        bool negate;
    };

    [[noreturn]] static void Invalid() { throw EZelError("Invalid mask"); }

    // Reads a set from just after its "["; returns the index after its "]".
    std::size_t ParseSet(std::string_view mask, std::size_t i) {
        Token t{Kind::Set, 0, {}, false};
        if (i < mask.size() && mask[i] == '!') {
            t.negate = true;
            ++i;
        }
        bool havePrevious = false;
        unsigned char previous = 0;
        while (i < mask.size() && mask[i] != ']') {
            const auto c = static_cast<unsigned char>(mask[i]);
            if (c == '-') {
                // A "-" needs a single character before it and an end character after it, so
                // "[-a]" and "[a-]" both raise.
                if (!havePrevious || i + 1 >= mask.size() || mask[i + 1] == ']') Invalid();
                const auto last = static_cast<unsigned char>(mask[i + 1]);
                // The counter is wider than a byte, so a range ending at 255 still terminates. A
                // reversed range adds nothing: "[z-a]" holds just the "z" set before the dash.
                for (unsigned v = previous; v <= last; ++v) t.set.set(v);
                // The end of a range cannot start another one, so "[a-c-e]" raises.
                havePrevious = false;
                i += 2;
            } else {
                t.set.set(c);
                previous = c;
                havePrevious = true;
                ++i;
            }
        }
        // Reached at the end of the mask without a "]", or with nothing collected, as in "[]" and
        // "[!]".
        if (i >= mask.size() || t.set.none()) Invalid();
        tokens_.push_back(t);
        return i + 1;
    }

    static bool TokenMatches(const Token& t, char c) {
        switch (t.kind) {
            case Kind::Literal:
                return AsciiLower(c) == t.ch;
            case Kind::AnyChar:
                return true;
            case Kind::Set: {
                // The character is tried as it stands and in both cases, so "[a-c]" accepts "B".
                // Negation comes after all three tests, so "[!a]" refuses "A" as well as "a".
                const bool in = t.set.test(static_cast<unsigned char>(c)) ||
                                t.set.test(static_cast<unsigned char>(AsciiLower(c))) ||
                                t.set.test(static_cast<unsigned char>(AsciiUpper(c)));
                return in != t.negate;
            }
            case Kind::AnyRun:
                // Match deals with "*" before it asks about a single character, so no answer is
                // needed here.
                break;
        }
        return false;
    }

    // Matches the first count tokens against the whole name; a "*" backtracks to the last one seen.
    bool Match(std::string_view name, std::size_t count) const {
        std::size_t t = 0, n = 0;
        // A starToken equal to count means that no "*" has been met yet, so a mismatch is final.
        std::size_t starToken = count, starName = 0;
        while (n < name.size()) {
            if (t < count && tokens_[t].kind == Kind::AnyRun) {
                starToken = t++;
                starName = n;
            } else if (t < count && TokenMatches(tokens_[t], name[n])) {
                ++t;
                ++n;
            } else if (starToken < count) {
                // The last "*" swallows one more character and matching resumes behind it. With
                // "*ab" on "aab", the "b" fails at the second "a"; the star then takes the first
                // "a" and "ab" matches the rest.
                t = starToken + 1;
                n = ++starName;
            } else {
                return false;
            }
        }
        while (t < count && tokens_[t].kind == Kind::AnyRun) ++t;
        // The name is used up here, so any token left over other than a "*" means no match.
        return t == count;
    }

    std::vector<Token> tokens_;
    bool dotStarEnd_ = false;
};

// The single masks of a ";"-separated list, trimmed; an empty list stands for "*.*".
std::vector<std::string> SplitMasks(const std::string& masks) {
    // Only a truly empty list gets the default; one made of separators alone yields no masks and
    // so no names.
    if (masks.empty()) return {"*.*"};
    std::vector<std::string> out;
    for (const std::string& part : SplitString(masks, ';', false)) {
        const std::string_view piece = TrimBlanks(part);
        if (!piece.empty()) out.emplace_back(piece);
    }
    return out;
}

// Collects names once each, without regard to case, as CR LF lines.
class TNameList {
public:
    void Add(const std::string& name) {
        // A name matched by several masks keeps the place and spelling of its first match.
        if (seen_.insert(name).second) text_ += name + "\r\n";
    }
    const std::string& Text() const { return text_; }

private:
    std::unordered_set<std::string, CaseInsensitiveHash, CaseInsensitiveEqual> seen_;
    std::string text_;
};

// The entries of a native folder that are not folders, in folder order. A folder that does not
// exist has none; one that cannot be read raises.
std::vector<TFolderEntry> DiskFiles(const std::string& nativeFolder) {
    // An empty path stands for the current folder.
    const std::string folder = ResolveCaseInsensitive(nativeFolder.empty() ? std::string(".") : nativeFolder);
    std::vector<TFolderEntry> files;
    if (folder.empty() || !DirectoryExists(folder)) return files;
    for (TFolderEntry& e : ListFolder(folder))
        if (e.Kind != TEntryKind::Folder) files.push_back(std::move(e));
    return files;
}

}  // namespace

TFileFolder::TFileFolder(const std::string& path) { Open(path); }

void TFileFolder::Open(const std::string& path) {
    FileName = path;
    nativePath_ = ResolveGamePath(path);
    // A missing file is only a warning; the emptied FileName shows afterwards that nothing was
    // opened.
    if (!FileExists(nativePath_)) {
        LogWarning("TFileFolder.Create (" + path + ") file not exist");
        FileName.clear();
        nativePath_.clear();
        return;
    }
    Guarded(
        [&] {
            file_ = TFileHandle(nativePath_);

            std::uint8_t head[HeaderSize] = {};
            if (file_.ReadAt(0, head, sizeof head) < sizeof head)
                LogError("Cannot open FileFolder (wrong file size)");
            // The fields are put together from single bytes, so neither struct padding nor the
            // machine's byte order matters.
            Header.FolderLabel = ReadU16LE(head + 0);
            Header.Version = ReadU16LE(head + 2);
            Header.FileCount = ReadU16LE(head + 4);
            Header.NotFileCount = ReadU16LE(head + 6);

            LogHint("TFileFolder.Create BlockRead(F,Header,SizeOf(THeader),NumRead) Header.FolderLabel=" +
                    UIntToStr(Header.FolderLabel) + " FolderLabelConst=" + UIntToStr(FolderLabelConst));
            if (Header.FolderLabel != FolderLabelConst) LogError("Cannot open FileFolder (broked label)");
            if (Header.Version > FolderVersionConst) LogError("Cannot open FileFolder (wrong version)");
            // The header stores the count a second time with all bits inverted: a count of 3 goes
            // with 0xFFFC, and inverting that gives 3 again.
            const auto notFileCount = static_cast<std::uint16_t>(Header.NotFileCount ^ 0xFFFFu);
            LogHint("TFileFolder.Create BlockRead(F,Header,SizeOf(THeader),NumRead) Header.FileCount=" +
                    UIntToStr(Header.FileCount) + " not Header.NotFileCount=" + UIntToStr(notFileCount));
            if (Header.FileCount != notFileCount) LogError("Cannot open FileFolder (wrong sizing)");

            const std::size_t count = Header.FileCount;
            Dir.assign(count, TDirItem{});
            // Kept parallel to Dir: LoadEntry uses one index for both the entry and its stream.
            MemFiles = TMemFiles(count);

            // Only what the file holds is read; entries beyond it keep an empty name, offset and size 0,
            // and a partly held entry reads as zero where the file ends.
            const std::size_t dirBytes = count * DirItemSize;
            // The subtraction is negative for a file shorter than the header; the clamp keeps the
            // cast to an unsigned size from giving a huge buffer.
            const std::int64_t held = std::max<std::int64_t>(file_.Size() - std::int64_t{HeaderSize}, 0);
            std::vector<std::uint8_t> raw(std::min<std::size_t>(dirBytes, static_cast<std::size_t>(held)));
            const std::size_t got = file_.ReadAt(HeaderSize, raw.data(), raw.size());
            if (got < dirBytes) LogError("Cannot open Dir (wrong size)");
            for (std::size_t i = 0; i * DirItemSize < got; ++i) {
                // Zeroed for each entry, so one cut off by the end of the file gets zeros and not
                // the previous entry's bytes.
                std::uint8_t item[DirItemSize] = {};
                std::copy_n(raw.data() + i * DirItemSize, std::min(DirItemSize, got - i * DirItemSize), item);
                // The first byte of an entry is the name's length. It is capped, so a larger value
                // cannot stretch the name beyond MaxEntryNameLength.
                const std::size_t length = std::min<std::size_t>(item[0], MaxEntryNameLength);
                Dir[i].Name.assign(reinterpret_cast<const char*>(item + 1), length);
                Dir[i].Offset = ReadI32LE(item + 36);
                Dir[i].Size = ReadI32LE(item + 40);
            }
            // Entry offsets count from the end of the directory at its declared length, even when
            // fewer bytes of it could be read.
            DataStart = static_cast<std::int64_t>(count * DirItemSize + HeaderSize);
        },
        [&] { return "TFileFolder.Create (" + path + ")"; });
    // Must follow the filling of Dir, as IndexOf finds entries only through index_ and needs at
    // least one slot there.
    BuildIndex();
}

// Whatever was read is indexed; the first of two entries of one name is the one found.
void TFileFolder::BuildIndex() {
    // The table size is a power of two, so a bit mask can replace the remainder, and at least
    // twice the entry count, so probing always meets a free slot. Five entries need 10 slots and
    // get 16, with mask 15.
    std::size_t size = 1;
    while (size < Dir.size() * 2) size <<= 1;
    index_.assign(size, TIndexSlot{});
    const std::size_t mask = size - 1;
    for (std::size_t i = 0; i < Dir.size(); ++i) {
        const std::size_t hash = CaseInsensitiveHash{}(Dir[i].Name);
        std::size_t at = hash & mask;
        // Stops at a free slot or at an equal name. Hashes are compared first, so the text
        // comparison runs only when they agree.
        while (index_[at].Entry >= 0 &&
               !(index_[at].Hash == hash &&
                 SameText(Dir[static_cast<std::size_t>(index_[at].Entry)].Name, Dir[i].Name)))
            at = (at + 1) & mask;
        if (index_[at].Entry < 0) index_[at] = TIndexSlot{hash, static_cast<int>(i)};
    }
}

int TFileFolder::IndexOf(std::string_view name) const {
    // Before a directory is read index_ may be empty too, and its size minus one would wrap round.
    if (Dir.empty()) return -1;
    const std::size_t hash = CaseInsensitiveHash{}(name);
    const std::size_t mask = index_.size() - 1;
    // Follows the same probe path as BuildIndex. Entries are not taken out of the index one by
    // one, so the first free slot proves that the name is absent.
    for (std::size_t at = hash & mask; index_[at].Entry >= 0; at = (at + 1) & mask) {
        const TIndexSlot& slot = index_[at];
        if (slot.Hash == hash && SameText(Dir[static_cast<std::size_t>(slot.Entry)].Name, name))
            return slot.Entry;
    }
    return -1;
}

void TFileFolder::FailWrongSize(std::string_view name, TMemoryStream& stream) const {
    // Emptied first, so a failed load leaves no partial content behind. The throw matters to
    // LoadEntry, which goes on after its checks without a return of its own.
    stream.Clear();
    LogHint("TFileFolder.LoadFileToMemory (" + std::string(name) + ") " + kWrongFileSize);
    throw EZelError(kWrongFileSize);
}

void TFileFolder::LoadFileToMemory(std::string_view name) {
    const int index = IndexOf(name);
    // An unknown name raises here, whereas GetFile answers it with a null pointer.
    if (index < 0) {
        LogHint("TFileFolder.LoadFileToMemory (" + std::string(name) + ") " + kWrongFileName);
        throw EZelError(kWrongFileName);
    }
    LoadEntry(static_cast<std::size_t>(index), name);
}

void TFileFolder::LoadEntry(std::size_t index, std::string_view name) {
    const TDirItem& item = Dir[index];
    TMemoryStream& stream = MemFiles[index].Stream;

    if (!file_.IsOpen()) FailWrongSize(name, stream);
    // Checked before anything is allocated: a damaged directory never asks for more than the file has.
    const std::int64_t start = DataStart + item.Offset;
    // The sum is made in 64 bits, so large 32-bit offsets and sizes cannot overflow it. With
    // DataStart 100, offset 300 and size 50, the file must hold at least 450 bytes.
    if (item.Offset < 0 || item.Size < 0 || start + item.Size > file_.Size()) FailWrongSize(name, stream);

    stream.Clear();
    stream.SetSize(item.Size);
    // An empty entry is a valid result and needs no read.
    if (item.Size == 0) return;
    const auto size = static_cast<std::size_t>(item.Size);
    const bool whole = Guarded(
        TGuardLevel::None, [&] { return file_.ReadAt(start, stream.Memory(), size) == size; }, kNoLine,
        false);
    // A read of fewer bytes than the entry's size counts as a failure, so a half-filled stream is
    // not handed on.
    if (!whole) FailWrongSize(name, stream);
}

TMemoryStream* TFileFolder::GetFile(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) return nullptr;
    // Every call reads the entry from disk again, so changes made to the stream since the last
    // call are lost. A damaged entry raises and does not give null.
    LoadEntry(static_cast<std::size_t>(index), name);
    TMemoryStream& stream = MemFiles[static_cast<std::size_t>(index)].Stream;
    stream.SetPosition(0);
    // The stream still belongs to MemFiles; the caller must not delete it, nor use it after
    // another Open has replaced MemFiles.
    return &stream;
}

// Compiles the mask at each call and raises if it is malformed; to test many names, keep one
// TFileMask as the listing functions do.
bool MatchesMask(std::string_view name, std::string_view mask) { return TFileMask(mask).Matches(name); }

std::string GetFileListByMask(std::string Dir, const std::string& Masks) {
    // An empty Dir stays empty, because a lone backslash would name the root folder.
    if (!Dir.empty() && Dir.back() != '\\') Dir += '\\';
    return Guarded(
        [&] {
            // Listed once before the loop, so all masks work on the same snapshot. The result is
            // ordered by mask first, then by folder order.
            const std::vector<TFolderEntry> files = DiskFiles(WinPathToNative(Dir));
            TNameList list;
            std::unordered_set<std::string> skipped;
            for (const std::string& mask : SplitMasks(Masks)) {
                const TFileMask compiled(mask);
                for (const TFolderEntry& file : files) {
                    if (!compiled.Matches(file.Name)) continue;
                    if (file.Kind == TEntryKind::File)
                        list.Add(file.Name);
                    else if (skipped.insert(file.Name).second)
                        LogWarning("GetFileListByMask(" + Dir + "," + Masks + ") - " + file.Name +
                                   " is not a regular file, skipped");
                }
            }
            return list.Text();
        },
        [&] { return "GetFileListByMask(" + Dir + "," + Masks + ") - Error searching files!"; },
        std::string());
}

std::string GetFileListByMaskFromFolder(const TFileFolder* Archive, const std::string& Masks) {
    TNameList list;
    for (const std::string& mask : SplitMasks(Masks)) {
        Guarded(
            [&] {
                // Raised inside the guard, so a null archive is handled like a malformed mask.
                // Each mask runs under its own guard here, while GetFileListByMask puts one guard
                // round the whole search.
                if (!Archive) throw EZelError("No archive");
                const TFileMask compiled(mask);
                for (const TDirItem& item : Archive->Dir)
                    if (compiled.Matches(item.Name)) list.Add(item.Name);
            },
            [&] {
                return "GetFileListByMaskFromFolder(..," + Masks + ") - Error searching files in Folder!";
            });
    }
    return list.Text();
}

}  // namespace zel
