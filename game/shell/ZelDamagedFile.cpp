/*
 * Sets a file's bytes aside under a numbered sibling name and logs what became of them. The names
 * are tried in order and each one already taken is compared byte for byte, so a second call on the
 * same damage ends at the earlier copy instead of adding another.
 */
#include "game/shell/ZelDamagedFile.h"

#include <filesystem>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "platform/ZelFiles.h"

namespace zel {

std::string DamagedCopyPath(const std::string& Path, int N) {
    return Path + ".damaged" + (N > 1 ? "-" + IntToStr(N) : std::string());
}

bool KeepDamagedFile(const std::string& Path, std::string_view Damage) {
    const std::string head = Path + " - " + std::string(Damage);
    return Guarded(
        [&] {
            // The bytes are read before a name is tried, so a read that throws creates no copy.
            const std::string bytes = ReadWholeFileText(Path, kMaxDataFileBytes);
            for (int n = 1;; ++n) {
                // With other bytes under ".damaged" and nothing under ".damaged-2", the second
                // round writes "-2".
                const std::string copy = DamagedCopyPath(Path, n);
                std::error_code ignored;
                // Anything under the name, a file or not, is passed over.
                if (!std::filesystem::exists(copy, ignored) && !std::filesystem::is_symlink(copy, ignored)) {
                    AtomicWriteFile(copy, bytes);
                    LogWarning(head + "; the file is kept as " + copy);
                    return true;
                }
                if (FileExists(copy) && ReadWholeFileText(copy, kMaxDataFileBytes) == bytes) {
                    LogWarning(head + "; the file was kept before as " + copy);
                    return true;
                }
            }
        },
        [&](std::string_view Reason) {
            return head + "; no copy could be made (" + std::string(Reason) + ")";
        },
        false);
}

}  // namespace zel
