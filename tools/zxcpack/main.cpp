// zxcpack: builds, lists and extracts the resource archive, and runs the data-file cipher.
//   zxcpack build ARCHIVE FOLDER      every file under FOLDER, by its plain name, in name order
//   zxcpack list ARCHIVE              one entry a line: name, a tab, size in bytes; in names a
//                                     backslash, tab, CR, LF and other control bytes are escaped
//                                     (\\, \t, \r, \n, \xHH), so that every entry is one line
//   zxcpack extract ARCHIVE NAME [OUT]  the entry's bytes to OUT or to standard output
//   zxcpack crypt IN OUT              IN through the data-file cipher with the program's key
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/CryptStream.h"
#include "core/FileFolder.h"
#include "core/MemoryStream.h"
#include "core/ZelRuntime.h"
#include "core/ZelSettings.h"
#include "platform/ZelFiles.h"
#include "tools/zxcpack/Packer.h"

namespace {

using zel::zxcpack::PackError;

int Usage() {
    std::fputs(
        "usage: zxcpack build ARCHIVE FOLDER\n"
        "       zxcpack list ARCHIVE\n"
        "       zxcpack extract ARCHIVE NAME [OUT]\n"
        "       zxcpack crypt IN OUT\n",
        stderr);
    return 2;
}

// Opens an archive for reading and refuses one whose header or directory is damaged.
void CheckReadable(const zel::TFileFolder& archive, const std::string& path) {
    if (archive.FileName.empty()) throw PackError("no such file: " + path);
    const zel::THeader& h = archive.Header;
    if (h.FolderLabel != zel::FolderLabelConst) throw PackError(path + ": not an archive (wrong label)");
    if (h.Version != zel::FolderVersionConst) throw PackError(path + ": unknown archive version");
    if ((h.FileCount ^ 0xFFFFu) != h.NotFileCount)
        throw PackError(path + ": damaged header (wrong file count)");
    std::int64_t size = -1;
    try {
        size = zel::TFileHandle(path).Size();
    } catch (const zel::EFileError&) {
    }
    if (size < archive.DataStart) throw PackError(path + ": damaged directory (file too short)");
}

int Build(const std::string& archivePath, const std::string& folder) {
    const auto entries = zel::zxcpack::CollectFiles(folder, archivePath);
    zel::AtomicWriteFile(archivePath, zel::zxcpack::ArchiveBytes(entries));
    try {
        zel::zxcpack::VerifyArchive(archivePath, entries);
    } catch (...) {
        zel::DeleteFileIfExists(archivePath);
        throw;
    }
    std::printf("%s: %zu files\n", archivePath.c_str(), entries.size());
    return 0;
}

// The name as one line of text: control bytes and the backslash escaped, other bytes as they are.
std::string EscapedName(std::string_view name) {
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    static constexpr char kHex[] = "0123456789ABCDEF";
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0x0F];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

int List(const std::string& archivePath) {
    const zel::TFileFolder archive(archivePath);
    CheckReadable(archive, archivePath);
    for (const zel::TDirItem& item : archive.Dir)
        std::printf("%s\t%d\n", EscapedName(item.Name).c_str(), item.Size);
    return 0;
}

int Extract(const std::string& archivePath, const std::string& name, const std::string* out) {
    zel::TFileFolder archive(archivePath);
    CheckReadable(archive, archivePath);
    const zel::TMemoryStream* stream = archive.GetFile(name);
    if (!stream) throw PackError(archivePath + ": no entry " + name);
    const std::string_view bytes(reinterpret_cast<const char*>(stream->Memory()),
                                 static_cast<std::size_t>(stream->Size()));
    if (out) {
        zel::AtomicWriteFile(*out, bytes);
    } else if ((!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) ||
               std::fflush(stdout) != 0) {
        throw PackError("cannot write to standard output");
    }
    return 0;
}

int Crypt(const std::string& in, const std::string& out) {
    zel::TMemoryStream source;
    zel::TMemoryStream dest;
    source.Assign(zel::ReadWholeFile(in));
    zel::CryptStream(source, dest, zel::settings::DataFileCipherKey);
    zel::AtomicWriteFile(out, std::string_view(reinterpret_cast<const char*>(dest.Memory()),
                                               static_cast<std::size_t>(dest.Size())));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The engine's globals for the run; the tool reports on its own, the engine log is dropped.
    const zel::TZelCoreRuntime runtime(zel::TZelRuntimeSetup{.Log = zel::TRuntimeLog::Discard});
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    try {
        if (command == "build" && args.size() == 3) return Build(args[1], args[2]);
        if (command == "list" && args.size() == 2) return List(args[1]);
        if (command == "extract" && (args.size() == 3 || args.size() == 4))
            return Extract(args[1], args[2], args.size() == 4 ? &args[3] : nullptr);
        if (command == "crypt" && args.size() == 3) return Crypt(args[1], args[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zxcpack %s: %s\n", command.c_str(), error.what());
        return 1;
    }
    return Usage();
}
