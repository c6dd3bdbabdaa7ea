/*
 * Gives objects their names, copying and initialisation, and lets a collection own such objects in
 * order. A collection copies itself by asking each item for a new object through Create and
 * filling it through Assign, so the two overrides of a class must agree. Destruction and copying
 * both empty a collection through Clear, which frees the items by way of ForEach.
 */
#include "core/Base.h"

#include "platform/AsciiCase.h"

namespace zel {

TZelBaseObject::TZelBaseObject() { SetDefaultName(StaticClassName); }

TZelBaseObject::~TZelBaseObject() = default;

// A constructor passes its own class name because a virtual call made there would not yet reach a
// derived class. "TZelMorph" gives "ZelMorph_Default"; in a derived object the last constructor to
// run sets the final name.
void TZelBaseObject::SetDefaultName(std::string_view ClassName) {
    if (!ClassName.empty()) ClassName.remove_prefix(1);
    Name = std::string(ClassName) + "_Default";
    if (Name.size() > kMaxNameLength) Name.resize(kMaxNameLength);
}

void TZelBaseObject::SetName(std::string_view Text) { Name = std::string(Text.substr(0, kMaxNameLength)); }

std::unique_ptr<TZelBaseObject> TZelBaseObject::Create() const { return std::make_unique<TZelBaseObject>(); }

bool TZelBaseObject::Assign(const TZelBaseObject* Source) {
    if (Source == nullptr) return false;
    SetName(Source->Name);
    return true;
}

bool TZelBaseObject::Init() { return true; }

TZelStaticCollection::TZelStaticCollection() { SetDefaultName(StaticClassName); }

TZelStaticCollection::~TZelStaticCollection() { Clear(); }

std::unique_ptr<TZelBaseObject> TZelStaticCollection::Create() const {
    return std::make_unique<TZelStaticCollection>();
}

bool TZelStaticCollection::Assign(const TZelBaseObject* Source) {
    const auto* source = dynamic_cast<const TZelStaticCollection*>(Source);
    // Assigning a collection to itself is True and changes nothing; going on would let Clear
    // destroy the very items to be copied. A null source or one of another class gives False.
    if (source == nullptr || source == this) return source == this;
    TZelBaseObject::Assign(Source);
    Clear();
    for (const auto& item : source->Items) {
        if (!item) {
            Add(nullptr);
            continue;
        }
        std::unique_ptr<TZelBaseObject> copy = item->Create();
        if (!copy || !copy->Assign(item.get())) {
            // A copy that fails midway is dropped whole, but the name already taken from the
            // source stays.
            Clear();
            return false;
        }
        Add(std::move(copy));
    }
    return true;
}

bool TZelStaticCollection::Init() {
    if (!TZelBaseObject::Init()) return false;
    for (const auto& item : Items)
        if (item && !item->Init()) return false;
    return true;
}

void TZelStaticCollection::Clear() {
    bool result = true;
    ForEach(0, result, [](TZelStaticCollection&, std::unique_ptr<TZelBaseObject>& slot, std::int32_t, bool&) {
        slot.reset();
        return true;
    });
    Items.clear();
}

std::int32_t TZelStaticCollection::Add(std::unique_ptr<TZelBaseObject> Item) {
    Items.push_back(std::move(Item));
    return Count() - 1;
}

TZelBaseObject* TZelStaticCollection::GetItem(std::int32_t Index) const {
    if (Index < 0 || Index >= Count()) return nullptr;
    return Items[static_cast<std::size_t>(Index)].get();
}

std::int32_t TZelStaticCollection::IndexOfName(std::string_view ItemName) const {
    for (std::int32_t i = 0; i < Count(); ++i) {
        const auto& item = Items[static_cast<std::size_t>(i)];
        if (item && SameText(item->Name, ItemName)) return i;
    }
    return -1;
}

// Result is only handed on to the callback, so the caller must set it beforehand.
void TZelStaticCollection::ForEach(std::int32_t Data, bool& Result, const TForEachCallback& Callback) {
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (!Items[i]) continue;
        if (!Callback(*this, Items[i], Data, Result)) break;
    }
}

}  // namespace zel
