// zelfontgen: makes a bitmap font of the engine from a TrueType face.
//   zelfontgen --face FILE.ttf --height PIXELS --name NAME --out FOLDER
//              [--picture SURFACE] [--chars LIST] [--sheet-width PIXELS]
// writes FOLDER/NAME.xml (the font description) and FOLDER/NAME.png (the glyph sheet: white
// glyphs, coverage in alpha). SURFACE is the picture name written into the description (NAME.png
// by default); LIST is a ","-separated list of codes and ranges, "default" for printable ASCII,
// Latin-1 and the further Windows-1252 characters. The same input gives the same bytes.
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "platform/ZelFiles.h"
#include "render/ZelPngCodec.h"
#include "render/ZelRenderRuntime.h"
#include "tools/zelfontgen/FontSheet.h"

namespace {

using zel::fontgen::FontGenError;

int Usage() {
    std::fputs(
        "usage: zelfontgen --face FILE.ttf --height PIXELS --name NAME --out FOLDER\n"
        "                  [--picture SURFACE] [--chars LIST] [--sheet-width PIXELS]\n",
        stderr);
    return 2;
}

std::int32_t PixelsOption(const std::map<std::string, std::string>& options, const std::string& name,
                          std::int32_t fallback) {
    const auto it = options.find(name);
    if (it == options.end()) return fallback;
    const auto value = zel::ParseInt32(it->second);
    if (!value) throw FontGenError(name + " needs a whole number of pixels, not \"" + it->second + "\"");
    return *value;
}

int Run(const std::map<std::string, std::string>& options) {
    for (const char* required : {"--face", "--height", "--name", "--out"})
        if (!options.count(required)) return Usage();
    const std::string& name = options.at("--name");
    if (name.empty() || name.find_first_of("/\\") != std::string::npos)
        throw FontGenError("the font name must be a plain file name");

    zel::fontgen::TSheetRequest request;
    request.FacePath = options.at("--face");
    request.Height = PixelsOption(options, "--height", 0);
    request.SheetWidth = PixelsOption(options, "--sheet-width", request.SheetWidth);
    const auto chars = options.find("--chars");
    request.Codes =
        chars == options.end() ? zel::fontgen::DefaultCharSet() : zel::fontgen::ParseCharSet(chars->second);
    const zel::fontgen::TFontSheet sheet = zel::fontgen::RenderFontSheet(request);

    std::vector<std::uint8_t> png;
    if (!zel::EncodePng(sheet.Picture, sheet.Alpha.data(), png))
        throw FontGenError("cannot encode the sheet");

    zel::TZelParser doc;
    zel::TZelXMLTag* font = doc.AddTag("ZelFont");
    font->AddAttribute("Name", name);
    font->AddAttribute("Height", zel::IntToStr(sheet.Height));
    const auto picture = options.find("--picture");
    font->AddAttribute("Picture", picture == options.end() ? name + ".png" : picture->second);
    font->AddAttribute("Metrics", zel::fontgen::MetricsText(sheet.Descs));

    const std::string& out = options.at("--out");
    if (!zel::ForceDirectories(out)) throw FontGenError("cannot make the folder " + out);
    zel::AtomicWriteFile(zel::JoinPath(out, name + ".png"),
                         std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    doc.SaveToFile(zel::JoinPath(out, name + ".xml"));

    for (char16_t missing : sheet.Missing)
        std::fprintf(stderr, "zelfontgen: %s has no glyph for U+%04X\n", request.FacePath.c_str(),
                     static_cast<unsigned>(missing));
    std::printf("%s: %zu characters, sheet %dx%d\n", name.c_str(), sheet.Descs.size(), sheet.Picture.Width,
                sheet.Picture.Height);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The engine's globals for the run; the tool reports on its own, the engine log is dropped.
    const zel::TZelRenderRuntime runtime(zel::TZelRuntimeSetup{.Log = zel::TRuntimeLog::Discard});
    std::map<std::string, std::string> options;
    for (int i = 1; i < argc; i += 2) {
        const std::string_view key = argv[i];
        if (key.substr(0, 2) != "--" || i + 1 >= argc) return Usage();
        options[std::string(key)] = argv[i + 1];
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelfontgen: %s\n", e.what());
        return 1;
    }
}
