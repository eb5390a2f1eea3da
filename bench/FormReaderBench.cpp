// Benchmarks of the form reader: a form of 1,000 components with 50,000 references among them, resolved when the
// form ends, and damaged streams it refuses (lists nested without end, a string longer than the data).
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Bench.h"
#include "foundation/streams/BlockStream.h"
#include "foundation/runtime/Errors.h"
#include "framework/components/ClassRegistry.h"
#include "framework/components/Component.h"
#include "framework/components/FormReader.h"
#include "framework/components/PropInfo.h"

namespace {

class TBenchItem : public TComponent {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBenchItem(TComponent* owner) : TComponent(owner) {}
};

class TBenchRoot : public TComponent {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBenchRoot(TComponent* owner) : TComponent(owner) {}
    TComponent* activeControl = nullptr;
};

const TTypeInfo* ComponentType() {
    static const TTypeInfo* t = MakeClassType("TComponent", &TComponent::StaticClass);
    return t;
}

}  // namespace

const TClassInfo& TBenchItem::StaticClass() {
    static const TClassInfo info("TBenchItem", &TComponent::StaticClass(), ClassCreator<TBenchItem>());
    return info;
}

const TClassInfo& TBenchRoot::StaticClass() {
    static const TClassInfo info("TBenchRoot", &TComponent::StaticClass(), ClassCreator<TBenchRoot>(),
                                 {Published<&TBenchRoot::activeControl>("ActiveControl", ComponentType())});
    return info;
}

namespace {

// The bytes of the binary form format, as the form compiler writes them.
std::string Short(std::string_view s) {
    return std::string(1, static_cast<char>(s.size())) + std::string(s);
}

std::string Record(std::string_view cls, std::string_view name, const std::string& props,
                   const std::string& children) {
    return Short(cls) + Short(name) + props + std::string(1, '\0') + children + std::string(1, '\0');
}

// Reads the form into a fresh root; false when the reader refused it.
bool Read(const std::string& form) {
    TBenchRoot root(nullptr);
    TBlockStream stream(form.data(), static_cast<int64_t>(form.size()));
    try {
        ReadFormResource(stream, &root);
    } catch (const EAbort&) {
        return false;
    }
    gBenchSink = reinterpret_cast<uintptr_t>(root.activeControl);
    return true;
}

void RunFormReaderBenchmarks() {
    RegisterClassList({&TBenchItem::StaticClass(), &TBenchRoot::StaticClass()});

    constexpr int kComponents = 1000, kReferences = 50000;
    std::string items, refs;
    for (int i = 0; i < kComponents; ++i) items += Record("TBenchItem", "I" + std::to_string(i), {}, {});
    for (int i = 0; i < kReferences; ++i)
        refs += Short("ActiveControl") + "\x07" + Short("I" + std::to_string(i % kComponents));
    const std::string many = "TPF0" + Record("TBenchRoot", "R", refs, items);
    const bool read = Read(many);
    Bench("Form reader: 50,000 refs, 1,000 components (per ref)", kReferences, [&] { Read(many); });

    // Lists nested 5,000 deep, far past the nesting cap, and a string claiming 4 GB of a short stream.
    std::string nested = std::string(1, '\x02') + '\x01';
    for (int i = 0; i < 5000; ++i) nested = "\x01" + nested + std::string(1, '\0');
    const std::string deep = "TPF0" + Record("TBenchRoot", "R", Short("X") + nested, {});
    const std::string longString = "TPF0" + Record("TBenchRoot", "R", Short("X") + "\x0C\xFF\xFF\xFF\xFF" + "abc", {});
    const bool refused = !Read(deep) && !Read(longString);
    Bench("Form reader: refuse lists nested 5,000 deep", 1, [&] { Read(deep); });
    Bench("Form reader: refuse a string longer than the data", 1, [&] { Read(longString); });
    std::printf("  (the references %s; the damaged streams %s)\n", read ? "read" : "NOT READ",
                refused ? "refused" : "NOT REFUSED");
}

}  // namespace

VELMORAN_BENCH_GROUP("form reader", RunFormReaderBenchmarks);
