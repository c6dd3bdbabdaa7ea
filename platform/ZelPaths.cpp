/*
 * Turns Windows paths into native ones and matches them to what is on disk. ResolveGamePath
 * converts first and then resolves, because the resolver splits at "/" only. The resolver tries
 * the whole path as spelled, and only if that fails walks it part by part, listing a folder just
 * for the parts whose spelling does not exist.
 */
#include "platform/ZelPaths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/AsciiCase.h"

namespace zel {

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder whose name matches without regard to case; the first in name order.
std::string FindEntry(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string best;
    while (dirent* e = ::readdir(dir)) {
        const std::string candidate = e->d_name;
        // Folder entries come in no fixed order, so the smallest name in byte order is kept:
        // "DATA" wins over "Data".
        if (SameText(candidate, name) && (best.empty() || candidate < best)) best = candidate;
    }
    ::closedir(dir);
    return best;
}

}  // namespace

std::string WinPathToNative(std::string_view path) {
    std::string out(path);
    // Only the two prefix characters go: "C:\Data" becomes "/Data", but "C:Data" becomes the
    // relative "Data".
    if (out.size() >= 2 && out[1] == ':' &&
        ((out[0] >= 'A' && out[0] <= 'Z') || (out[0] >= 'a' && out[0] <= 'z')))
        out.erase(0, 2);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    out += name;
    return out;
}

std::string ResolveCaseInsensitive(const std::string& nativePath) {
    if (nativePath.empty()) return {};
    if (Exists(nativePath)) return nativePath;
    std::string resolved = nativePath[0] == '/' ? "/" : "";
    for (std::size_t start = 0; start < nativePath.size();) {
        const std::size_t slash = std::min(nativePath.find('/', start), nativePath.size());
        const std::string part = nativePath.substr(start, slash - start);
        // After the last part this is one past the length, which ends the loop.
        start = slash + 1;
        // Leading, doubled and trailing slashes give empty parts; a trailing one is put back after
        // the loop.
        if (part.empty()) continue;
        if (!resolved.empty() && resolved.back() != '/') resolved += '/';
        if (part == "." || part == ".." || Exists(resolved + part)) {
            resolved += part;
        } else {
            const std::string found = FindEntry(resolved, part);
            if (found.empty()) return {};
            resolved += found;
        }
    }
    if (nativePath.back() == '/' && resolved.back() != '/') resolved += '/';
    return Exists(resolved) ? resolved : std::string();
}

std::string ResolveGamePath(std::string_view winPath) {
    const std::string native = WinPathToNative(winPath);
    const std::string found = ResolveCaseInsensitive(native);
    // The result is empty only when the conversion leaves nothing, as for "C:".
    return found.empty() ? native : found;
}

}  // namespace zel
