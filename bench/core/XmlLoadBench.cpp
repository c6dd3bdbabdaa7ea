// Loading an XML document shaped like an interface file (nested forms of widgets with several
// attributes each, short property texts, TAB indents and CR LF line ends) at three sizes, beside
// pugixml's load_buffer of the same bytes. Each row prints the cost per megabyte and the ratio of
// our time to pugixml's (median of paired repetitions, with its spread); goal x_pugixml <= 2.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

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

void BM_XmlLoad(benchmark::State& state) {
    const std::string text = InterfaceText(static_cast<std::size_t>(state.range(0)) * 1024);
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
BENCHMARK(BM_XmlLoad)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel
