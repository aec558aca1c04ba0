// The static factory's lookup of each of its 570 native type names (the step of CreateStaticWrapper that
// finds the chain for a name), one benchmark per name, with the slowest and the fastest name against each
// other at the end: the lookup should cost about the same for a five-letter name as for a hundred-letter
// template name. The names are copied into the program's own memory first, as a host passes its own text.
#include <deque>
#include <string>

#include "benchaims.h"
#include "boxing/factory_tables.h"
#include "boxing/staticfactory.h"

namespace {

void Lookup(benchmark::State& state, const std::u16string* name, const WrapperFactoryEntry* row)
{
    const WrapperFactoryEntry* found = nullptr;
    for (auto _ : state) {
        const char16_t* text = name->c_str();
        benchmark::DoNotOptimize(text);
        found = FindWrapperFactoryEntry(text);
        benchmark::DoNotOptimize(found);
    }
    if (found != row)
        state.SkipWithError("the name was not found");
}

std::vector<BenchAim> Aims(const BenchAimReporter& reporter)
{
    static std::deque<std::string> texts;  // the aims point into these
    auto keep = [](std::string text) { return texts.emplace_back(std::move(text)).c_str(); };
    const std::vector<std::string> names = reporter.ByTime("Lookup/");
    if (names.empty())
        return {};
    return {
        {keep("factory lookup, slowest name vs fastest: " + names.back().substr(7) + " vs " +
              names.front().substr(7)),
         keep(names.back()), keep(names.front()), 1.5, true},
        {keep("factory lookup, slowest name: " + names.back().substr(7)), keep(names.back()), nullptr, 60, false},
    };
}

}  // namespace

int main(int argc, char** argv)
{
    static std::deque<std::u16string> names;
    for (uint32_t row = 0; row < kWrapperFactorySize; ++row) {
        const std::u16string& name = names.emplace_back(FactoryName(kWrapperFactory[row]));
        benchmark::RegisterBenchmark(("Lookup/" + std::string(name.begin(), name.end())).c_str(), Lookup, &name,
                                     &kWrapperFactory[row])
            ->MinTime(0.01);
    }
    return RunBenchmarksWithAims(argc, argv, Aims);
}
