#pragma once
// Named objects held by engines, the class registry that creates them by class name, and the
// published properties and methods through which data, scripts and the game reach them by name.
//
// Every class that data or scripts reach declares, beside itself, a class description: its name,
// its base's description, its published properties (name, kind, reader, writer) and its published
// parameterless methods. Property and method names are found without regard to ASCII case, the
// class's own table first, then its base's, up the chain. A class declares it like this:
//
//     class TProbe : public TZelObject {
//     public:
//         static const TZelClassInfo& StaticClass();
//         const TZelClassInfo& ClassInfo() const override { return StaticClass(); }
//         ...
//     };
//
//     const TZelClassInfo& TProbe::StaticClass() {
//         static const TZelClassInfo info = TZelClassBuilder<TProbe, TZelObject>("TProbe")
//             .Property("Width", &TProbe::Width, &TProbe::SetWidth)  // field read, setter writes
//             .Property("Caption", &TProbe::Caption)                  // field both ways
//             .Property("Align", &TProbe::Align, &TProbe::SetAlign, kAlignNames)  // enumeration
//             .WriteOnly<std::string>("Metrics", &TProbe::SetMetrics)
//             .Method("Refresh", &TProbe::Refresh)           // or a callable taking TProbe&
//             .Creatable()
//             .AfterCreate([](TProbe& o) { o.SetWidth(10); })  // defaults through virtual setters
//             .Build();
//         return info;
//     }
//
// The kind follows from the value type: std::int32_t, std::uint8_t (byte), std::uint32_t, bool,
// std::string (8-bit text), std::u16string (wide text) or an enumeration with its value names.
// Readers and writers are fields, member functions or callables taking the object. A writer is
// where the class brings derived state up to date; one that refuses a value throws. Build refuses
// (EZelError) a property or method name published twice in the class's own tables (ASCII case
// ignored; publishing a base's name again shadows it) and a null reader, writer, method or
// post-construction step.
//
// A description may also be built at run time, for an object whose handlers are known only then
// (the game window publishes its handlers so): the builder is an ordinary object, and a method
// may be any callable taking the object.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace zel {

class TZelObject;
class TZelEngine;
class TZelPersistent;
template <class T, class Base = TZelPersistent>
class TZelClassBuilder;

// A value read by name: null, an integer, an 8-bit text or a wide text. Booleans and enumerations
// arrive as the texts of their values.
class TZelVariant {
public:
    TZelVariant() = default;
    template <std::integral I>
    TZelVariant(I Value) : value_(static_cast<std::int64_t>(Value)) {
        static_assert(!std::is_same_v<I, bool>, "Booleans are held as their texts");
    }
    TZelVariant(std::string Value) : value_(std::move(Value)) {}
    TZelVariant(const char* Value) : value_(std::string(Value)) {}
    TZelVariant(std::u16string Value) : value_(std::move(Value)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(value_); }
    bool IsText() const { return std::holds_alternative<std::string>(value_); }
    bool IsWideText() const { return std::holds_alternative<std::u16string>(value_); }

    // Null as the empty text, integers in decimal, wide text narrowed by the 8-bit code page.
    std::string ToText() const;
    // Wide text as it is; anything else as ToText widened by the 8-bit code page.
    std::u16string ToWideText() const;
    // An integer in the 32-bit range, or a text that is a whole decimal number in it; EZelError
    // otherwise (null included).
    std::int32_t ToInteger() const;
    // The texts "True" and "False" without regard to case; EZelError for anything else (null
    // included).
    bool ToBoolean() const;

    friend bool operator==(const TZelVariant&, const TZelVariant&) = default;

private:
    std::variant<std::monostate, std::int64_t, std::string, std::u16string> value_;
};

enum class TZelPropKind : std::uint8_t {
    Integer,      // signed 32-bit
    Byte,         // 0 to 255
    Cardinal,     // unsigned 32-bit
    String,       // 8-bit text
    WideString,   // wide text, written from 8-bit text by the 8-bit code page
    Boolean,      // "True" / "False"
    Enumeration,  // the names of its values
};

// One published property. Writing parses the text by the kind and calls the class's writer;
// either step throws (EZelError for a text the kind refuses).
class TZelPropInfo {
public:
    using Reader = std::function<TZelVariant(const TZelPropInfo&, const TZelPersistent&)>;
    using Writer = std::function<void(const TZelPropInfo&, TZelPersistent&, std::string_view)>;

    TZelPropInfo(std::string Name, TZelPropKind Kind, std::vector<std::string> ValueNames, Reader Read,
                 Writer Write);

    const std::string& Name() const { return name_; }
    TZelPropKind Kind() const { return kind_; }
    // The value names of an enumeration, by ordinal; empty for other kinds.
    const std::vector<std::string>& ValueNames() const { return valueNames_; }
    bool CanRead() const { return static_cast<bool>(read_); }

    TZelVariant GetValue(const TZelPersistent& Object) const;
    void SetText(TZelPersistent& Object, std::string_view Text) const;

private:
    std::string name_;
    TZelPropKind kind_;
    std::vector<std::string> valueNames_;
    Reader read_;
    Writer write_;
};

// One published parameterless method.
class TZelMethodInfo {
public:
    using Handler = std::function<void(TZelPersistent&)>;
    TZelMethodInfo(std::string Name, Handler Call) : name_(std::move(Name)), call_(std::move(Call)) {}

    const std::string& Name() const { return name_; }
    // Calls the method on Object, which must be of the declaring class or below it.
    void Call(TZelPersistent& Object) const { call_(Object); }

private:
    std::string name_;
    Handler call_;
};

// The description of one class: made once by TZelClassBuilder, never changed afterwards.
class TZelClassInfo {
public:
    using Factory = std::unique_ptr<TZelObject> (*)();
    using AfterCreateStep = std::function<void(TZelObject&)>;

    const std::string& ClassName() const { return className_; }
    // The base class's description; none above the first described class.
    const TZelClassInfo* Base() const { return base_; }
    // This class or one of its bases is Other.
    bool InheritsFrom(const TZelClassInfo& Other) const;

    // The property of that name (ASCII case ignored), own table first, then up the base chain.
    const TZelPropInfo* FindProperty(std::string_view Name) const;
    // The method of that name (ASCII case ignored), own table first, then up the base chain.
    const TZelMethodInfo* FindMethod(std::string_view Name) const;
    // This class's own tables, in declaration order.
    const std::vector<TZelPropInfo>& Properties() const { return properties_; }
    const std::vector<TZelMethodInfo>& Methods() const { return methods_; }
    // Every published property of the class, in declaration order, the first base's first; a name
    // published again below appears once, in its first place, as the lowest class's entry.
    std::vector<const TZelPropInfo*> PublishedProperties() const;

    bool CanCreate() const { return factory_ != nullptr; }
    // A new object of this class with the class's own defaults, then the post-construction step
    // when the class has one (defaults that must go through a derived class's virtual setters);
    // EZelError for a class that is not creatable or whose objects do not report this description.
    std::unique_ptr<TZelObject> Create() const;

private:
    template <class T, class Base>
    friend class TZelClassBuilder;

    std::string className_;
    const TZelClassInfo* base_ = nullptr;
    std::vector<TZelPropInfo> properties_;
    std::vector<TZelMethodInfo> methods_;
    Factory factory_ = nullptr;
    AfterCreateStep afterCreate_;
};

// Object's class is Class itself (descriptions compared by identity); False for no object.
inline bool IsExactly(const TZelPersistent* Object, const TZelClassInfo& Class);
// Object's class is Class or descends from it; False for no object.
inline bool Is(const TZelPersistent* Object, const TZelClassInfo& Class);

// Root of every class with published properties or methods.
class TZelPersistent {
public:
    virtual ~TZelPersistent() = default;

    virtual const TZelClassInfo& ClassInfo() const = 0;
    const std::string& ClassName() const { return ClassInfo().ClassName(); }

    // Writes the published property PropName from Text by its kind, through its writer. Throws
    // EZelError for a name the class does not publish or a text the kind refuses; a failure of the
    // writer passes through.
    void SetPropText(std::string_view PropName, std::string_view Text);
    // Reads the published property PropName through its reader; EZelError for a name the class
    // does not publish or a property that cannot be read.
    TZelVariant GetPropValue(std::string_view PropName) const;
    // The published method of that name, cut to 255 characters; none when the class has none.
    const TZelMethodInfo* MethodAddress(std::string_view Name) const;

protected:
    TZelPersistent() = default;
    TZelPersistent(const TZelPersistent&) = default;
    TZelPersistent& operator=(const TZelPersistent&) = default;
};

inline bool IsExactly(const TZelPersistent* Object, const TZelClassInfo& Class) {
    return Object && &Object->ClassInfo() == &Class;
}
inline bool Is(const TZelPersistent* Object, const TZelClassInfo& Class) {
    return Object && Object->ClassInfo().InheritsFrom(Class);
}

// A named object: a name, the name of its parent object and a tag, held by an engine.
class TZelObject : public TZelPersistent {
public:
    TZelObject() = default;
    ~TZelObject() override = default;
    TZelObject(const TZelObject&) = delete;
    TZelObject& operator=(const TZelObject&) = delete;

    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // Copies Tag and Engine; descendants copy the rest. Without a source nothing is copied.
    virtual void Assign(const TZelObject* Source);
    // The writer of Name: warns when the engine already holds an object of the new name, then
    // renames in every case. The same name again does nothing.
    virtual void SetName(const std::string& NewName);

    const std::string& Name() const { return name_; }
    TZelEngine* GetEngine() const { return engine_; }
    void SetEngine(TZelEngine* Engine) { engine_ = Engine; }
    // The object named ParentName in the engine, found by SetParent; none until then.
    TZelObject* Parent() const { return parent_; }
    void SetParent();
    // Called by the engine on every remaining object when Dying leaves it (deleted by index or
    // name, cleared, or the engine destroyed), before Dying is freed: drop every link to it. The
    // base drops Parent; classes with links of their own override and call the base.
    virtual void ForgetObject(const TZelObject* Dying);

    std::string ParentName;
    std::int32_t Tag = 0;

private:
    friend class TZelEngine;

    std::string name_;
    TZelEngine* engine_ = nullptr;
    TZelObject* parent_ = nullptr;
};

using TZelObjects = std::vector<std::unique_ptr<TZelObject>>;

// Owns named objects in creation order, finds them by exact name and reads and writes their
// published properties by name. A derived engine that overrides Clear or ForgetObject calls Clear
// in its own destructor: this destructor runs only TZelEngine's own steps.
//
// Every way an object leaves the engine (DeleteObject, DeleteObjectByName, Clear, destruction)
// takes it out of the list first, then calls ForgetObject of the engine and of every other object
// of the engine with it, then frees it.
class TZelEngine : public TZelPersistent {
public:
    TZelEngine() = default;
    ~TZelEngine() override;
    TZelEngine(const TZelEngine&) = delete;
    TZelEngine& operator=(const TZelEngine&) = delete;

    static const TZelClassInfo& StaticClass();
    const TZelClassInfo& ClassInfo() const override { return StaticClass(); }

    // Appends an object made elsewhere; its Engine is the maker's to set. The index, 0 on failure.
    int AddObject(std::unique_ptr<TZelObject> Object);
    // Creates an object of the registered class ClassName, appends it, sets Engine and ParentName
    // and then the name through SetName. -1 when the class is not registered.
    int AddObject(const std::string& Name, const std::string& ParentName, std::string_view ClassName);
    // Frees the object at Index and closes the gap; outside the list nothing happens. Objects
    // whose Parent was the freed object have none afterwards.
    void DeleteObject(int Index);
    virtual void DeleteObjectByName(const std::string& Name);
    // Frees every object.
    virtual void Clear();
    // The engine's own links to an object that is leaving (see above); nothing here.
    virtual void ForgetObject(const TZelObject* Dying);

    // The first object whose name equals Name exactly; -1 / none when absent.
    int GetObjectIndexByName(std::string_view Name) const;
    TZelObject* GetObjectByName(std::string_view Name);
    const TZelObject* GetObjectByName(std::string_view Name) const;
    // SetParent of every object, in list order.
    void SetParents();

    // Sets a published property of the named object from text. False without a line when there
    // is no such object; False with an error line when the property refuses.
    bool SetObjectProperty(std::string_view ObjectName, std::string_view PropName, std::string_view Value);
    // Reads a published property of the named object; null without a line when there is no such
    // object, null with an error line when the read fails.
    TZelVariant GetObjectValue(std::string_view ObjectName, std::string_view PropName) const;

    const TZelObjects& Objects() const { return objects_; }

private:
    void ClearObjects();
    // The engine's and the other objects' ForgetObject for Dying, which is out of the list.
    void Forget(const TZelObject* Dying, const TZelObjects& AlsoLeaving);

    TZelObjects objects_;
};

// The registered classes in registration order; lookups by exact class name find the first.
class TZelClassReg {
public:
    void RegisterClass(const TZelClassInfo& Class) { classes_.push_back(&Class); }
    // The first registered class of that exact name; a hint line and none when there is none.
    const TZelClassInfo* GetClassByName(std::string_view Name) const;
    // The same without a line: for code that asks whether a class is there at all.
    const TZelClassInfo* FindClass(std::string_view Name) const;
    const std::vector<const TZelClassInfo*>& Classes() const { return classes_; }

private:
    std::vector<const TZelClassInfo*> classes_;
};

// The one class registry; none before CreateGlobalClassReg and after FreeGlobalClassReg.
TZelClassReg* GlobalClassReg();
// Makes the registry and registers TZelObject, the first class. The program calls it at start-up,
// after the log engine and before any other class is registered.
TZelClassReg& CreateGlobalClassReg();
void FreeGlobalClassReg();

// ---------------------------------------------------------------------------------------------
// Declaring a class description.

namespace published_detail {

template <class>
inline constexpr bool kAlwaysFalse = false;

template <class>
inline constexpr bool kIsFunction = false;
template <class S>
inline constexpr bool kIsFunction<std::function<S>> = true;

// EZelError when a property or method name of Class is published twice along its chain.
void CheckUniqueNames(const TZelClassInfo& Class);
// EZelError with the text Why.
[[noreturn]] void RefuseDescription(const std::string& Why);

template <class V>
constexpr TZelPropKind KindOf() {
    if constexpr (std::is_same_v<V, bool>)
        return TZelPropKind::Boolean;
    else if constexpr (std::is_same_v<V, std::uint8_t>)
        return TZelPropKind::Byte;
    else if constexpr (std::is_same_v<V, std::int32_t>)
        return TZelPropKind::Integer;
    else if constexpr (std::is_same_v<V, std::uint32_t>)
        return TZelPropKind::Cardinal;
    else if constexpr (std::is_same_v<V, std::string>)
        return TZelPropKind::String;
    else if constexpr (std::is_same_v<V, std::u16string>)
        return TZelPropKind::WideString;
    else if constexpr (std::is_enum_v<V>)
        return TZelPropKind::Enumeration;
    else
        static_assert(kAlwaysFalse<V>, "no published kind holds this type");
}

// Text to value by kind; EZelError naming the property when the text does not fit.
std::int32_t IntegerFromText(const TZelPropInfo& Prop, std::string_view Text);
std::uint8_t ByteFromText(const TZelPropInfo& Prop, std::string_view Text);
std::uint32_t CardinalFromText(const TZelPropInfo& Prop, std::string_view Text);
bool BooleanFromText(const TZelPropInfo& Prop, std::string_view Text);
std::u16string WideFromText(std::string_view Text);
std::size_t OrdinalFromText(const TZelPropInfo& Prop, std::string_view Text);
TZelVariant OrdinalToVariant(const TZelPropInfo& Prop, std::size_t Ordinal);

template <class V>
V FromText(const TZelPropInfo& Prop, std::string_view Text) {
    if constexpr (std::is_same_v<V, bool>)
        return BooleanFromText(Prop, Text);
    else if constexpr (std::is_same_v<V, std::uint8_t>)
        return ByteFromText(Prop, Text);
    else if constexpr (std::is_same_v<V, std::int32_t>)
        return IntegerFromText(Prop, Text);
    else if constexpr (std::is_same_v<V, std::uint32_t>)
        return CardinalFromText(Prop, Text);
    else if constexpr (std::is_same_v<V, std::string>)
        return std::string(Text);
    else if constexpr (std::is_same_v<V, std::u16string>)
        return WideFromText(Text);
    else
        return static_cast<V>(OrdinalFromText(Prop, Text));
}

template <class V>
TZelVariant ToVariant(const TZelPropInfo& Prop, const V& Value) {
    if constexpr (std::is_same_v<V, bool>)
        return TZelVariant(Value ? "True" : "False");
    else if constexpr (std::is_enum_v<V>)
        return OrdinalToVariant(Prop,
                                static_cast<std::size_t>(static_cast<std::underlying_type_t<V>>(Value)));
    else if constexpr (std::is_integral_v<V>)
        return TZelVariant(static_cast<std::int64_t>(Value));
    else
        return TZelVariant(Value);
}

}  // namespace published_detail

// Builds the description of class T, whose base is Base (TZelPersistent for a first class).
template <class T, class Base>
class TZelClassBuilder {
    static_assert(std::is_base_of_v<TZelPersistent, T> && std::is_base_of_v<Base, T>);

public:
    explicit TZelClassBuilder(std::string ClassName) {
        info_.className_ = std::move(ClassName);
        if constexpr (!std::is_same_v<Base, TZelPersistent>) info_.base_ = &Base::StaticClass();
    }
    // For a class whose base description is itself made at run time.
    TZelClassBuilder(std::string ClassName, const TZelClassInfo& BaseClass) {
        info_.className_ = std::move(ClassName);
        info_.base_ = &BaseClass;
    }

    // A property read and written directly through the field.
    template <class Field>
    TZelClassBuilder& Property(std::string Name, Field field) {
        static_assert(std::is_member_object_pointer_v<Field>, "one accessor must be a field");
        return Property(std::move(Name), field, field);
    }

    // A property read through Getter and written through Setter (a field, a member function
    // taking the value, or a callable taking the object and the value).
    template <class Getter, class Setter>
    TZelClassBuilder& Property(std::string Name, Getter getter, Setter setter) {
        using V = ValueOf<Getter>;
        static_assert(!std::is_enum_v<V>, "an enumeration needs its value names");
        Add<V>(std::move(Name), {}, MakeReader<V>(getter), MakeWriter<V>(setter));
        return *this;
    }

    // An enumeration property; ValueNames are the names of the values by ordinal. A field read
    // and written directly is given as both Getter and Setter.
    template <class Getter, class Setter>
    TZelClassBuilder& Property(std::string Name, Getter getter, Setter setter,
                               std::span<const std::string_view> ValueNames) {
        using V = ValueOf<Getter>;
        static_assert(std::is_enum_v<V>, "value names belong to enumerations");
        Add<V>(std::move(Name), {ValueNames.begin(), ValueNames.end()}, MakeReader<V>(getter),
               MakeWriter<V>(setter));
        return *this;
    }

    // A property that can be written but not read.
    template <class V, class Setter>
    TZelClassBuilder& WriteOnly(std::string Name, Setter setter) {
        static_assert(!std::is_enum_v<V>, "write-only enumerations are not published");
        Add<V>(std::move(Name), {}, {}, MakeWriter<V>(setter));
        return *this;
    }

    // A published parameterless method: a member function of T or a callable taking T&.
    template <class F>
    TZelClassBuilder& Method(std::string Name, F method) {
        static_assert(std::is_invocable_v<const F&, T&>, "a method is called with the object alone");
        if (IsNull(method)) Refuse("The method \"" + Name + "\" has no handler");
        info_.methods_.emplace_back(
            std::move(Name), [method](TZelPersistent& o) { std::invoke(method, dynamic_cast<T&>(o)); });
        return *this;
    }

    // A step run on every object that Create makes, right after its constructor.
    template <class F>
    TZelClassBuilder& AfterCreate(F step) {
        static_assert(std::is_invocable_v<const F&, T&>, "the step is called with the object");
        if (IsNull(step)) Refuse("The post-construction step is null");
        info_.afterCreate_ = [step](TZelObject& o) { std::invoke(step, dynamic_cast<T&>(o)); };
        return *this;
    }

    // Objects of the class can be made by the class registry (with T's default constructor).
    TZelClassBuilder& Creatable() {
        static_assert(std::is_base_of_v<TZelObject, T>, "the registry creates named objects");
        info_.factory_ = []() -> std::unique_ptr<TZelObject> { return std::make_unique<T>(); };
        return *this;
    }

    // The description; EZelError for a name published twice in this class or a null accessor.
    TZelClassInfo Build() {
        if (!refusal_.empty()) published_detail::RefuseDescription(refusal_);
        published_detail::CheckUniqueNames(info_);
        return std::move(info_);
    }

private:
    template <class F>
    static bool IsNull(const F& f) {
        if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F> || std::is_null_pointer_v<F>)
            return f == nullptr;
        else if constexpr (published_detail::kIsFunction<F>)
            return !f;
        else
            return false;
    }
    void Refuse(std::string Why) {
        if (refusal_.empty()) refusal_ = info_.className_ + ": " + std::move(Why);
    }

    template <class Getter>
    using ValueOf = std::remove_cvref_t<std::invoke_result_t<const Getter&, const T&>>;

    template <class V, class Getter>
    TZelPropInfo::Reader MakeReader(Getter getter) {
        if (IsNull(getter)) Refuse("a property has a null reader");
        return [getter](const TZelPropInfo& prop, const TZelPersistent& o) {
            return published_detail::ToVariant<V>(prop, std::invoke(getter, dynamic_cast<const T&>(o)));
        };
    }

    template <class V, class Setter>
    TZelPropInfo::Writer MakeWriter(Setter setter) {
        if (IsNull(setter)) Refuse("a property has a null writer");
        return [setter](const TZelPropInfo& prop, TZelPersistent& o, std::string_view text) {
            V value = published_detail::FromText<V>(prop, text);
            T& object = dynamic_cast<T&>(o);
            if constexpr (std::is_member_object_pointer_v<Setter>)
                std::invoke(setter, object) = std::move(value);
            else
                std::invoke(setter, object, std::move(value));
        };
    }

    template <class V>
    void Add(std::string Name, std::vector<std::string> ValueNames, TZelPropInfo::Reader read,
             TZelPropInfo::Writer write) {
        info_.properties_.emplace_back(std::move(Name), published_detail::KindOf<V>(), std::move(ValueNames),
                                       std::move(read), std::move(write));
    }

    TZelClassInfo info_;
    std::string refusal_;
};

}  // namespace zel
