/*
 * Collects processor, memory, disk and system facts through CPUID and Linux calls. Each source is
 * checked by itself, so one failure leaves its own default and the rest are still read. On other
 * processors ReadCpuId returns the defaults.
 */
#include "platform/ZelSystem.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <climits>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace zel {

CpuIdFacts ReadCpuId() {
    CpuIdFacts f;
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0, &a, &b, &c, &d)) return f;
    f.Available = true;
    f.MaxLeaf = a;
    char vendor[13] = {};
    // The vendor text lies in EBX, EDX, ECX, in that order; the 13th byte stays zero and ends it.
    std::memcpy(vendor, &b, 4);
    std::memcpy(vendor + 4, &d, 4);
    std::memcpy(vendor + 8, &c, 4);
    f.Vendor = vendor;
    if (f.MaxLeaf >= 1 && __get_cpuid(1, &a, &b, &c, &d)) {
        f.Signature = a;
        f.Features = d;
        f.Features2 = c;
        // Without this bit the xgetbv instruction would fault.
        if ((c >> 27) & 1u) {  // the system enabled XGETBV
            unsigned lo = 0, hi = 0;
            __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
            // Both bits are needed: 7 passes, 3 does not.
            f.AvxStateEnabled = (lo & 6u) == 6u;
        }
    }
    if (f.MaxLeaf >= 7 && __get_cpuid_count(7, 0, &a, &b, &c, &d)) f.Leaf7Features = b;
    f.MaxExtendedLeaf = __get_cpuid_max(0x80000000u, nullptr);
    if (f.MaxExtendedLeaf > 0x80000000u && __get_cpuid(0x80000001u, &a, &b, &c, &d)) f.ExtendedFeatures = d;
    // The brand text takes three leaves of 16 bytes, so the last of them must exist; the 49th byte
    // ends the string.
    if (f.MaxExtendedLeaf >= 0x80000004u) {
        char brand[49] = {};
        for (unsigned leaf = 0; leaf < 3; ++leaf) {
            unsigned r[4] = {};
            __get_cpuid(0x80000002u + leaf, &r[0], &r[1], &r[2], &r[3]);
            std::memcpy(brand + leaf * 16, r, 16);
        }
        f.Brand = brand;
    }
#endif
    return f;
}

SystemFacts ReadSystemFacts(const std::string& ProgramDir) {
    SystemFacts s;
    s.Cpu = ReadCpuId();
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    s.ProcessorCount = n > 0 ? static_cast<int>(n) : 1;
    struct sysinfo si {};
    // totalram counts units of mem_unit bytes; widening before the multiplication avoids overflow
    // where long has 32 bits.
    if (sysinfo(&si) == 0) s.TotalMemoryBytes = static_cast<std::uint64_t>(si.totalram) * si.mem_unit;
    struct statvfs vfs {};
    if (statvfs(ProgramDir.empty() ? "." : ProgramDir.c_str(), &vfs) == 0)
        s.FreeDiskBytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    struct utsname u {};
    if (uname(&u) == 0) s.OSText = std::string(u.sysname) + " " + u.release + " (" + u.machine + ")";
    return s;
}

std::string ProgramDir() {
    char buf[PATH_MAX + 1] = {};
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) return "./";
    std::string path(buf, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    // The slash is kept: "/opt/game/run" gives "/opt/game/".
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

}  // namespace zel
