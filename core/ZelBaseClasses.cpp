/*
 * Reaches live objects and their properties by name, and owns the objects behind those names. A
 * write enters at the engine, which finds the object by scanning its list. The property is then
 * found by walking up the class descriptions from the object's actual class, and the text is
 * parsed by the property's kind before the class's writer runs. A read takes the same path and
 * ends in a variant. Parsing, variant conversion and description routines throw EZelError, while
 * engine, registry and object operations run under Guarded with a message of their own. Creating
 * an object by class name needs the global registry to exist first.
 */
#include "core/ZelBaseClasses.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/CodePage.h"
#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "platform/AsciiCase.h"

namespace zel {

// ---------------------------------------------------------------------------------------------
// TZelVariant

std::string TZelVariant::ToText() const {
    if (IsInteger()) return IntToStr(std::get<std::int64_t>(value_));
    if (IsText()) return std::get<std::string>(value_);
    if (IsWideText()) return WideToCp1252(std::get<std::u16string>(value_));
    return {};
}

std::u16string TZelVariant::ToWideText() const {
    if (IsWideText()) return std::get<std::u16string>(value_);
    // Integers and null go through ToText too, so 42 becomes the wide text "42" and null becomes
    // empty.
    return Cp1252ToWide(ToText());
}

std::int32_t TZelVariant::ToInteger() const {
    // Null is tested first because ToText would turn it into an empty text, and the error would
    // then quote nothing.
    if (IsNull()) throw EZelError("A null value is not an integer");
    if (IsInteger()) {
        const std::int64_t v = std::get<std::int64_t>(value_);
        // The variant holds 64 bits so that an unsigned 32-bit property fits. A value such as
        // 3000000000 is refused here; the cast alone would turn it into -1294967296.
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            throw EZelError("The value " + IntToStr(v) + " is outside the integer range");
        return static_cast<std::int32_t>(v);
    }
    const std::string text = ToText();
    if (const auto v = ParseInt32(text)) return *v;
    throw EZelError("\"" + text + "\" is not an integer");
}

bool TZelVariant::ToBoolean() const {
    if (IsNull()) throw EZelError("A null value is not a Boolean");
    // An integer is compared as its digits, so 1 and 0 are refused rather than taken as true and
    // false.
    const std::string text = ToText();
    if (SameText(text, "True")) return true;
    if (SameText(text, "False")) return false;
    throw EZelError("\"" + text + "\" is not a Boolean");
}

// ---------------------------------------------------------------------------------------------
// Property texts

namespace published_detail {

namespace {

// Being noreturn, this lets the parsers below end in a call to it without a return value after it.
[[noreturn]] void Refuse(const TZelPropInfo& Prop, std::string_view Text) {
    throw EZelError("\"" + std::string(Text) + "\" is not a value of the property \"" + Prop.Name() + "\"");
}

}  // namespace

std::int32_t IntegerFromText(const TZelPropInfo& Prop, std::string_view Text) {
    if (const auto v = ParseInt32(Text)) return *v;
    Refuse(Prop, Text);
}

std::uint8_t ByteFromText(const TZelPropInfo& Prop, std::string_view Text) {
    // The text is parsed at full 32-bit width and then range-checked, so "300" is refused instead
    // of being cut to 44.
    if (const auto v = ParseUInt32(Text); v && *v <= 255) return static_cast<std::uint8_t>(*v);
    Refuse(Prop, Text);
}

std::uint32_t CardinalFromText(const TZelPropInfo& Prop, std::string_view Text) {
    if (const auto v = ParseUInt32(Text)) return *v;
    Refuse(Prop, Text);
}

bool BooleanFromText(const TZelPropInfo& Prop, std::string_view Text) {
    if (SameText(Text, "True")) return true;
    if (SameText(Text, "False")) return false;
    Refuse(Prop, Text);
}

std::u16string WideFromText(std::string_view Text) { return Cp1252ToWide(Text); }

// The position in the name table is the result, and FromText casts it straight to the enumeration.
// The names must therefore stand in the order of values counted from 0 without gaps. If two names
// differ only in case, the first one wins.
std::size_t OrdinalFromText(const TZelPropInfo& Prop, std::string_view Text) {
    const auto& names = Prop.ValueNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (SameText(names[i], Text)) return i;
    Refuse(Prop, Text);
}

namespace {

// Compares each pair once, since j starts after i. The message carries the later entry's spelling:
// "Width" followed by "WIDTH" reports "WIDTH".
template <class Entry>
void CheckUniqueIn(const TZelClassInfo& Class, const std::vector<Entry>& Entries, const char* What) {
    for (std::size_t i = 0; i < Entries.size(); ++i)
        for (std::size_t j = i + 1; j < Entries.size(); ++j)
            if (SameText(Entries[i].Name(), Entries[j].Name()))
                RefuseDescription(Class.ClassName() + ": the " + What + " \"" + Entries[j].Name() +
                                  "\" is published twice");
}

}  // namespace

void CheckUniqueNames(const TZelClassInfo& Class) {
    // Own tables only: a class may publish again a name of its base, which it then shadows.
    CheckUniqueIn(Class, Class.Properties(), "property");
    // The two tables are checked separately, so a property and a method may share a name;
    // FindProperty and FindMethod never look in each other's table.
    CheckUniqueIn(Class, Class.Methods(), "method");
}

// The builder templates raise their errors through this function, so the header that holds them
// does not need the definition of EZelError.
void RefuseDescription(const std::string& Why) { throw EZelError(Why); }

TZelVariant OrdinalToVariant(const TZelPropInfo& Prop, std::size_t Ordinal) {
    // With three names, ordinals 0 to 2 pass. A negative enumeration value arrives as a very large
    // size_t and fails the same test.
    if (Ordinal >= Prop.ValueNames().size())
        throw EZelError("The property \"" + Prop.Name() + "\" holds no value of its enumeration");
    return TZelVariant(Prop.ValueNames()[Ordinal]);
}

}  // namespace published_detail

// ---------------------------------------------------------------------------------------------
// Property and class descriptions

TZelPropInfo::TZelPropInfo(std::string Name, TZelPropKind Kind, std::vector<std::string> ValueNames,
                           Reader Read, Writer Write)
    : name_(std::move(Name)),
      kind_(Kind),
      valueNames_(std::move(ValueNames)),
      read_(std::move(Read)),
      write_(std::move(Write)) {}

TZelVariant TZelPropInfo::GetValue(const TZelPersistent& Object) const {
    // The reader is empty for properties published with WriteOnly.
    if (!read_) throw EZelError("The property \"" + name_ + "\" cannot be read");
    return read_(*this, Object);
}

// The builder's writers parse the whole text before they call the setter, so a refused text leaves
// the object unchanged. They also cast the object with dynamic_cast to a reference, so an object
// of an unrelated class raises std::bad_cast.
void TZelPropInfo::SetText(TZelPersistent& Object, std::string_view Text) const {
    write_(*this, Object, Text);
}

// Descriptions are compared by address, so two descriptions with equal class names still count as
// different classes. A class counts as inheriting from itself.
bool TZelClassInfo::InheritsFrom(const TZelClassInfo& Other) const {
    for (const TZelClassInfo* c = this; c; c = c->base_)
        if (c == &Other) return true;
    return false;
}

// The result points into the description's own table and is valid only as long as that description
// lives, which matters for descriptions built at run time.
const TZelPropInfo* TZelClassInfo::FindProperty(std::string_view Name) const {
    for (const TZelClassInfo* c = this; c; c = c->base_)
        for (const TZelPropInfo& p : c->properties_)
            if (SameText(p.Name(), Name)) return &p;
    return nullptr;
}

const TZelMethodInfo* TZelClassInfo::FindMethod(std::string_view Name) const {
    for (const TZelClassInfo* c = this; c; c = c->base_)
        for (const TZelMethodInfo& m : c->methods_)
            if (SameText(m.Name(), Name)) return &m;
    return nullptr;
}

// Collects the chain from this class upwards, then walks it backwards so that base entries come
// first. If the base publishes Name and Tag and the derived class publishes Tag and Width, the
// result is Name, the derived Tag, Width.
std::vector<const TZelPropInfo*> TZelClassInfo::PublishedProperties() const {
    std::vector<const TZelClassInfo*> chain;
    for (const TZelClassInfo* c = this; c; c = c->base_) chain.push_back(c);
    std::vector<const TZelPropInfo*> out;
    for (auto c = chain.rbegin(); c != chain.rend(); ++c)
        for (const TZelPropInfo& p : (*c)->properties_) {
            // A name published again below shadows the base's entry in the base's place.
            auto same = std::find_if(out.begin(), out.end(),
                                     [&](const TZelPropInfo* q) { return SameText(q->Name(), p.Name()); });
            if (same != out.end())
                *same = &p;
            else
                out.push_back(&p);
        }
    return out;
}

std::unique_ptr<TZelObject> TZelClassInfo::Create() const {
    if (!factory_) throw EZelError("The class " + className_ + " cannot be created by name");
    // The new object is owned from here on, so it is freed if the check or the step below throws.
    std::unique_ptr<TZelObject> object = factory_();
    // A class that forgot to override ClassInfo would publish its base's properties only.
    if (&object->ClassInfo() != this)
        throw EZelError("The class " + className_ + " does not report its own description");
    // Only this class's own step runs; a step declared by a base class is not inherited.
    if (afterCreate_) afterCreate_(*object);
    return object;
}

// ---------------------------------------------------------------------------------------------
// TZelPersistent

namespace {

// Turns a missing property into an exception, so that both callers can use the result directly.
// ClassInfo is virtual, so the search begins at the object's real class even when called through a
// base reference.
const TZelPropInfo& PublishedProperty(const TZelPersistent& Object, std::string_view PropName) {
    if (const TZelPropInfo* p = Object.ClassInfo().FindProperty(PropName)) return *p;
    throw EZelError("The class " + Object.ClassName() + " has no published property \"" +
                    std::string(PropName) + "\"");
}

}  // namespace

void TZelPersistent::SetPropText(std::string_view PropName, std::string_view Text) {
    PublishedProperty(*this, PropName).SetText(*this, Text);
}

TZelVariant TZelPersistent::GetPropValue(std::string_view PropName) const {
    return PublishedProperty(*this, PropName).GetValue(*this);
}

const TZelMethodInfo* TZelPersistent::MethodAddress(std::string_view Name) const {
    // Method names are short strings of at most 255 characters.
    return ClassInfo().FindMethod(Name.substr(0, 255));
}

// ---------------------------------------------------------------------------------------------
// TZelObject

const TZelClassInfo& TZelObject::StaticClass() {
    // Built on the first call and kept for the life of the program; its address serves as the
    // class's identity. Name is written through the virtual SetName, so an override in a derived
    // class is reached. ParentName is a plain field, and writing it does not move the Parent link
    // until SetParent runs.
    static const TZelClassInfo info = TZelClassBuilder<TZelObject>("TZelObject")
                                          .Property("ParentName", &TZelObject::ParentName)
                                          .Property("Name", &TZelObject::Name, &TZelObject::SetName)
                                          .Property("Tag", &TZelObject::Tag)
                                          .Creatable()
                                          .Build();
    return info;
}

void TZelObject::Assign(const TZelObject* Source) {
    Guarded(
        [&] {
            // Thrown before anything is copied. Name, ParentName and the Parent link stay as they
            // were even on success, and taking over the engine pointer does not put this object
            // into that engine's list.
            if (!Source) throw EZelError("no source");
            Tag = Source->Tag;
            engine_ = Source->engine_;
        },
        [] { return std::string("Exception error in [TZelObject.Assign]"); });
}

void TZelObject::SetName(const std::string& NewName) {
    // Must come before the lookup below, since an object already in the engine would find itself
    // and warn about its own name.
    if (NewName == name_) return;
    Guarded(
        [&] {
            // An object without an engine skips the check. A duplicate name is only warned about,
            // and lookups by that name then return whichever object stands first in the list.
            if (engine_ && engine_->GetObjectIndexByName(NewName) >= 0)
                LogWarning("The name \"" + NewName + "\" already exists!" + " [TZelEngine.SetName]");
            name_ = NewName;
        },
        [&] { return "Exception error in [TZelEngine.SetName] Object name: \"" + NewName; });
}

void TZelObject::ForgetObject(const TZelObject* Dying) {
    // Only addresses are compared; Dying itself is not accessed.
    if (parent_ == Dying) parent_ = nullptr;
}

void TZelObject::SetParent() {
    Guarded(
        [&] {
            if (!engine_) throw EZelError("no engine");
            // Overwrites the old link, so a ParentName that matches no object leaves Parent null.
            // The parent must already be in the engine, which is why links are resolved separately
            // from creation.
            parent_ = engine_->GetObjectByName(ParentName);
        },
        [] { return std::string("Exception error in [TZelObject.SetParent]"); });
}

// ---------------------------------------------------------------------------------------------
// TZelEngine

const TZelClassInfo& TZelEngine::StaticClass() {
    static const TZelClassInfo info = TZelClassBuilder<TZelEngine>("TZelEngine").Build();
    return info;
}

// Without this call the list would free its objects one by one with no ForgetObject round. The
// non-virtual ClearObjects is used because a derived engine's part is already gone at this point.
TZelEngine::~TZelEngine() { ClearObjects(); }

int TZelEngine::AddObject(std::unique_ptr<TZelObject> Object) {
    return Guarded(
        [&] {
            if (!Object) throw EZelError("no object");
            // The name is not compared with those already in the list, so a duplicate enters
            // without a warning.
            objects_.push_back(std::move(Object));
            return static_cast<int>(objects_.size()) - 1;
        },
        [] { return std::string("Exception error in [TZelEngine.AddObject]"); }, 0);
}

int TZelEngine::AddObject(const std::string& Name, const std::string& ParentName,
                          std::string_view ClassName) {
    int index = -1;
    return Guarded(
        [&] {
            const TZelClassReg* registry = GlobalClassReg();
            if (!registry) throw EZelError("no class registry");
            const TZelClassInfo* cls = registry->GetClassByName(ClassName);
            // GetClassByName has already written the hint line for an unknown class.
            if (!cls) return -1;
            // Creation comes before the list is touched, so a class that cannot be created leaves
            // the engine unchanged.
            std::unique_ptr<TZelObject> object = cls->Create();
            TZelObject* created = object.get();
            objects_.push_back(std::move(object));
            index = static_cast<int>(objects_.size()) - 1;
            // The engine has to be set before SetName, which otherwise skips its duplicate check.
            // The raw pointer stays valid because moving the unique_ptr into the list does not
            // move the object.
            created->engine_ = this;
            created->ParentName = ParentName;
            created->SetName(Name);
            return index;
        },
        [&] { return "Exception error in [TZelEngine.AddObject] Object name: \"" + Name; }, index);
}

// Later objects move down by one index: after deleting index 1 of three, the former index 2 is 1.
// Indices kept from before the call must be looked up again.
void TZelEngine::DeleteObject(int Index) {
    Guarded(
        [&] {
            if (Index < 0 || static_cast<std::size_t>(Index) >= objects_.size()) return;
            // Out of the list first, so that nothing reached during the freeing finds it.
            std::unique_ptr<TZelObject> doomed = std::move(objects_[static_cast<std::size_t>(Index)]);
            // The moved-from slot is null, so it must be erased before Forget, whose loop
            // dereferences each entry in the list.
            objects_.erase(objects_.begin() + Index);
            Forget(doomed.get(), {});
            doomed.reset();
        },
        [&] { return "Exception error in [TZelEngine.DeleteObject] Object Index: \"" + IntToStr(Index); });
}

// Removes only the first object of that name. A name that is not found gives -1, which
// DeleteObject ignores.
void TZelEngine::DeleteObjectByName(const std::string& Name) { DeleteObject(GetObjectIndexByName(Name)); }

void TZelEngine::Clear() {
    Guarded([&] { ClearObjects(); }, [] { return std::string("Exception error in [TZelEngine.Clear]"); });
}

void TZelEngine::ForgetObject(const TZelObject*) {}

// Serves both ways of leaving. For a single deletion the others are still in objects_ and
// AlsoLeaving is empty; when clearing, objects_ is empty and the others are in AlsoLeaving, which
// still contains Dying and so has to skip it.
void TZelEngine::Forget(const TZelObject* Dying, const TZelObjects& AlsoLeaving) {
    ForgetObject(Dying);
    // Index loops: a ForgetObject may not add or remove objects, but nothing here relies on it.
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->ForgetObject(Dying);
    for (std::size_t i = 0; i < AlsoLeaving.size(); ++i)
        if (AlsoLeaving[i].get() != Dying) AlsoLeaving[i]->ForgetObject(Dying);
}

void TZelEngine::ClearObjects() {
    // With the list moved away first, a lookup by name made while objects are being freed finds
    // nothing. The rounds below are quadratic: three objects make six ForgetObject calls between
    // objects.
    TZelObjects doomed = std::move(objects_);
    objects_.clear();
    // Every object forgets every other before any is freed, so no destructor meets a freed link.
    for (std::size_t i = 0; i < doomed.size(); ++i) Forget(doomed[i].get(), doomed);
    doomed.clear();
}

// The comparison is case-sensitive, unlike that of property and method names, and the scan is
// linear in list order.
int TZelEngine::GetObjectIndexByName(std::string_view Name) const {
    return Guarded(
        [&] {
            for (std::size_t i = 0; i < objects_.size(); ++i)
                if (objects_[i]->Name() == Name) return static_cast<int>(i);
            return -1;
        },
        [&] {
            return "Exception error in [TZelEngine.GetObjectIndexByName] Object Name: \"" + std::string(Name);
        },
        -1);
}

TZelObject* TZelEngine::GetObjectByName(std::string_view Name) {
    // as_const selects the const overload so the lookup is written once; the cast only takes off
    // the const added here.
    return const_cast<TZelObject*>(std::as_const(*this).GetObjectByName(Name));
}

const TZelObject* TZelEngine::GetObjectByName(std::string_view Name) const {
    return Guarded(
        [&]() -> const TZelObject* {
            const int index = GetObjectIndexByName(Name);
            return index < 0 ? nullptr : objects_[static_cast<std::size_t>(index)].get();
        },
        [&] { return "Exception error in [TZelEngine.GetObjectByName] Object Name: \"" + std::string(Name); },
        nullptr);
}

// Call this once the objects are in the list, so that a child may stand before its parent. Each
// object does its own name search, so the cost grows with the square of the count.
void TZelEngine::SetParents() {
    Guarded(
        [&] {
            for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->SetParent();
        },
        [] { return std::string("Exception error in [TZelEngine.SetParents]"); });
}

bool TZelEngine::SetObjectProperty(std::string_view ObjectName, std::string_view PropName,
                                   std::string_view Value) {
    // The lookup has its own guard and stays outside this one, so a missing object returns quietly
    // and only the write itself can produce the error message below.
    TZelObject* object = GetObjectByName(ObjectName);
    if (!object) return false;
    return Guarded(
        [&] {
            object->SetPropText(PropName, Value);
            return true;
        },
        [&] {
            return "Exception error in [TZelEngine.SetObjectProperty] Object Name: \"" +
                   std::string(ObjectName) + "\" Property: \"" + std::string(PropName) +
                   "\" Value: " + std::string(Value);
        },
        false);
}

TZelVariant TZelEngine::GetObjectValue(std::string_view ObjectName, std::string_view PropName) const {
    const TZelObject* object = GetObjectByName(ObjectName);
    // Readers made by the class builder never yield null, since even an empty string property
    // reads as an empty text. Null from such a property therefore means that the object is missing
    // or the read failed.
    if (!object) return {};
    return Guarded([&] { return object->GetPropValue(PropName); },
                   [&] {
                       return "Exception error in [TZelEngine.GetObjectValue] Object Name: \"" +
                              std::string(ObjectName) + "\" Property: \"" + std::string(PropName);
                   },
                   TZelVariant());
}

// ---------------------------------------------------------------------------------------------
// Class registry

const TZelClassInfo* TZelClassReg::FindClass(std::string_view Name) const {
    // Class names are matched with case. A second class registered under the same name stays in
    // the list but cannot be reached by name.
    for (const TZelClassInfo* c : classes_)
        if (c->ClassName() == Name) return c;
    return nullptr;
}

const TZelClassInfo* TZelClassReg::GetClassByName(std::string_view Name) const {
    return Guarded(
        [&]() -> const TZelClassInfo* {
            if (const TZelClassInfo* c = FindClass(Name)) return c;
            LogHint("ZelObjectClass \"" + std::string(Name) + "\" not found! [TZelClassReg.GetClassByName]");
            return nullptr;
        },
        [] { return std::string("Exception error in [TZelClassReg.GetClassByName]"); }, nullptr);
}

namespace {
// Owns the registry but not the descriptions in it, which are held as bare pointers and must
// outlive it.
std::unique_ptr<TZelClassReg> g_classReg;
}  // namespace

TZelClassReg* GlobalClassReg() { return g_classReg.get(); }

// Calling this again replaces the registry: earlier registrations are lost, and pointers obtained
// from GlobalClassReg become invalid.
TZelClassReg& CreateGlobalClassReg() {
    g_classReg = std::make_unique<TZelClassReg>();
    g_classReg->RegisterClass(TZelObject::StaticClass());
    return *g_classReg;
}

// Afterwards GlobalClassReg returns null, and AddObject by class name fails with "no class
// registry".
void FreeGlobalClassReg() { g_classReg.reset(); }

}  // namespace zel
