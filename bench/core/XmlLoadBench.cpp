// Loading XML documents at three sizes each, beside pugixml's load_buffer of the same bytes: one
// of attribute-heavy widget tags (BM_XmlLoad), the game's own interface file repeated
// (BM_XmlLoadInterfaceFile: "o" elements of "p" property elements with short texts, comments, TAB
// indents and CR LF) and an episode file (BM_XmlLoadEpisode: attribute lists of zones, pictures
// and levels). Each row prints the cost per megabyte and the ratio of our time to pugixml's
// (median of paired repetitions, with its spread); goal x_pugixml <= 2.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "bench/PairedRatio.h"
#include "core/MemoryStream.h"
#include "core/ZelParser.h"

#ifdef ZEL_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace zel {
namespace {

// An interface description of about Bytes bytes: forms of widgets, each widget with a class,
// a name, a place and a few property elements; some texts carry entities.
std::string InterfaceText(std::size_t Bytes) {
    static const char* const kClasses[] = {"TZelButton", "TZelLabel", "TZelImage", "TZelEdit",
                                           "TZelCheckBox"};
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Interface>\r\n";
    for (int form = 0; text.size() < Bytes; ++form) {
        text += "\t<o c=\"TZelForm\" n=\"Form" + std::to_string(form) + "\" Left=\"0\" Top=\"0\">\r\n";
        text += "\t\t<p n=\"Background\">%Picture;form" + std::to_string(form) + ".png</p>\r\n";
        for (int w = 0; w < 40; ++w) {
            const std::string n = std::to_string(w);
            text += "\t\t<o c=\"" + std::string(kClasses[w % 5]) + "\" n=\"W" + n + "\" x=\"" +
                    std::to_string(10 * w) + "\" y=\"" + std::to_string(7 * w) + "\" w=\"120\" h=\"32\">\r\n";
            text += "\t\t\t<p n=\"Caption\">Play &amp; win " + n + "</p>\r\n";
            text += "\t\t\t<p n=\"Font\">Main</p>\r\n";
            text += "\t\t\t<p n=\"OnClick\">ShowForm(\"Form" + n + "\")</p>\r\n";
            if (w % 3 == 0) text += "\t\t\t<p n=\"Hint\" />\r\n";
            text += "\t\t</o>\r\n";
        }
        text += "\t</o>\r\n";
    }
    text += "</Interface>\r\n";
    return text;
}

// The game's interface file with the elements inside its root repeated until it holds at least
// Bytes bytes; empty when the file cannot be read.
std::string InterfaceFileText(std::size_t Bytes) {
    std::ifstream in(ZEL_BENCH_INTERFACE_FILE, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The root's opening tag is the first tag that is neither a head nor a comment; its closing
    // tag is the last one in the file.
    std::size_t open = 0;
    for (;;) {
        open = file.find('<', open);
        if (open == std::string::npos) return {};
        const std::string_view at = std::string_view(file).substr(open);
        if (at.starts_with("<!--"))
            open = file.find("-->", open);
        else if (at.starts_with("<?"))
            open = file.find("?>", open);
        else
            break;
        if (open == std::string::npos) return {};
    }
    const std::size_t bodyAt = file.find('\n', open);
    const std::size_t tailAt = file.rfind("</");
    if (bodyAt == std::string::npos || tailAt == std::string::npos || tailAt <= bodyAt) return {};
    const std::string_view body = std::string_view(file).substr(bodyAt + 1, tailAt - bodyAt - 1);
    std::string text = file.substr(0, bodyAt + 1);
    while (text.size() + body.size() < Bytes) text += body;
    text += body;
    text += file.substr(tailAt);
    return text;
}

// An episode file of about Bytes bytes, laid out as the writer lays it out: the shop's attributes,
// its walk graphs as point lists, then zones, decoration pictures and levels as tags of attributes.
std::string EpisodeText(std::size_t Bytes) {
    static const char* const kTypes[] = {"ztCashDesk", "ztSeat", "ztDressingRoom", "ztShelf", "ztDoor"};
    const auto point = [](int X, int Y) { return std::to_string(X) + "," + std::to_string(Y); };
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n";
    text +=
        "<Scene BackPicture=\"Shop1.jpg\" DoorL=\"DoorL1.png\" DoorR=\"DoorR1.png\" "
        "BeforePicture=\"False\" DoorOpenWidth=\"1.0\" DoorsPos=\"352,118\" DoorsShift=\"0,0\" "
        "DoorRezim=\"1\" PosOutfits=\"120,80\" PosHats=\"120,240\" PosFoots=\"120,400\">\r\n";
    text += "\t<SofitPos>(120,40) (260,40) (400,40) (540,40) (680,40)</SofitPos>\r\n\t<Graph>\r\n";
    for (const char* list : {"RellPoints", "RellLines", "OutPoints", "OutLines", "InPoints", "InLines"}) {
        text += "\t\t<" + std::string(list) + ">";
        for (int i = 0; i < 24; ++i)
            text += (i ? " (" : "(") + point(30 * i + 17, 400 + (i * 37) % 150) + ")";
        text += "</" + std::string(list) + ">\r\n";
    }
    text += "\t</Graph>\r\n";
    // Zones take most of the document, then pictures and levels share the rest.
    const std::size_t zonesUntil = Bytes * 6 / 10, picturesUntil = Bytes * 8 / 10;
    text += "\t<Zones CaptionsZonesPos=\"(100,20) (300,20) (500,20)\" CaptionZone1=\"Outfits\">\r\n";
    for (int z = 0; text.size() < zonesUntil; ++z) {
        const std::string id = std::to_string(z);
        text += "\t\t<Zone ID=\"" + id + "\" Buy=\"" + (z % 4 == 0 ? "True" : "False") + "\" Type=\"" +
                kTypes[z % 5] + "\" UU=\"" + std::to_string(z % 3) + "\" Flip=\"False\" PosPicture=\"" +
                point(40 * (z % 18), 200 + 9 * (z % 11)) + "\" PosRell=\"" + std::to_string(z % 24) +
                "\" PosPers=\"" + std::to_string((z + 3) % 24) + "\" Picture=\"Zone" + id +
                ".png\" PosPersShiftFromButtomCenter=\"" + point(z % 7, -12) + "\" Rect=\"" +
                point(10 * z % 700, 300) + "," + point(10 * z % 700 + 80, 420) + "\" Money=\"" +
                std::to_string(25 + z % 40) + "\" PersInZoneTime=\"6000\" AfterZone=\"" +
                std::to_string(z % 9) + " " + std::to_string(z % 13) + "\" PaketsPos=\"(" +
                point(z % 50, 10) + ") (" + point(z % 50 + 20, 10) + ")\" Level=\"" + std::to_string(z % 6) +
                "\" />\r\n";
    }
    text += "\t</Zones>\r\n\t<Pictures>\r\n";
    for (int i = 0; text.size() < picturesUntil; ++i)
        text += "\t\t<Picture FileName=\"Decor" + std::to_string(i) + ".png\" Pos=\"" +
                point(13 * i % 790, 7 * i % 590) + "\" />\r\n";
    text +=
        "\t</Pictures>\r\n\t<Levels SofitPoints=\"0 1 2 3 4\" StartZones=\"0 1 2\" "
        "StartRellPos=\"2\" CharLadyPos=\"5\" Prop1=\"3 3 2 1\">\r\n";
    for (int l = 0; text.size() < Bytes; ++l) {
        text += "\t\t<Level Music=\"Shop" + std::to_string(l % 3) + ".ogg\" Vip=\"P3;P7;\" NewZoneInShop=\"" +
                std::to_string(l % 12) + "\" AddZones=\"4 9\" PosVip=\"(645,75) (795,75)\">\r\n";
        text += "\t\t\t<Params LevelTime=\"" + std::to_string(240 + l % 60) +
                "\" PersDelay=\"3.0\" Goal1=\"" + std::to_string(500 + 25 * l) + "\" Goal2=\"" +
                std::to_string(900 + 40 * l) + "\" />\r\n\t\t</Level>\r\n";
    }
    text += "\t</Levels>\r\n</Scene>\r\n";
    return text;
}

// Times loading Text with our loader beside pugixml's load_buffer.
void MeasureLoad(benchmark::State& state, const std::string& text) {
    if (text.empty()) {
        state.SkipWithError("no document to load");
        return;
    }
    TMemoryStream stream;
    stream.Write(text);
    const auto ours = [&] {
        stream.SetPosition(0);
        TZelParser doc;
        doc.LoadFromStream(stream);
        benchmark::DoNotOptimize(doc.TagCount());
    };
    const double megabytes = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    for (auto _ : state) {
#ifdef ZEL_HAVE_PUGIXML
        const auto theirs = [&] {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()).status);
        };
        const bench::TPairedRatio r = bench::PairedRatio(ours, theirs, 15, 5);
        bench::Report(state, "x_pugixml", "pugixml", r);
#else
        bench::TPairedRatio r;
        r.OursSeconds = bench::MeanSeconds(ours, 15);
        state.SetIterationTime(r.OursSeconds);
#endif
        state.counters["ms_per_MB"] = r.OursSeconds * 1e3 / megabytes;
        state.counters["MB_per_s"] = megabytes / r.OursSeconds;
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}

void BM_XmlLoad(benchmark::State& state) {
    MeasureLoad(state, InterfaceText(static_cast<std::size_t>(state.range(0)) * 1024));
}

void BM_XmlLoadInterfaceFile(benchmark::State& state) {
    MeasureLoad(state, InterfaceFileText(static_cast<std::size_t>(state.range(0)) * 1024));
}

void BM_XmlLoadEpisode(benchmark::State& state) {
    MeasureLoad(state, EpisodeText(static_cast<std::size_t>(state.range(0)) * 1024));
}

// Every row at 300 KB, 1 MB and 3 MB, timed by the paired repetitions.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(300)->Arg(1000)->Arg(3000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_XmlLoad)->Apply(Sizes);
BENCHMARK(BM_XmlLoadInterfaceFile)->Apply(Sizes);
BENCHMARK(BM_XmlLoadEpisode)->Apply(Sizes);

}  // namespace
}  // namespace zel
