#pragma once
// The base of every effect object (a short name, a virtual factory, copying and a post-load step)
// and the owning, ordered collection of such objects that the effect libraries are made of.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zel {

class TZelBaseObject {
public:
    static constexpr std::size_t kMaxNameLength = 32;
    static constexpr std::string_view StaticClassName = "TZelBaseObject";

    TZelBaseObject();
    virtual ~TZelBaseObject();
    // Objects are copied only through Assign, never sliced by a C++ copy.
    TZelBaseObject(const TZelBaseObject&) = delete;
    TZelBaseObject& operator=(const TZelBaseObject&) = delete;

    // The run-time class name, e.g. "TZelMorph".
    virtual std::string_view ClassName() const { return StaticClassName; }

    // Name := Text cut to its first 32 characters.
    virtual void SetName(std::string_view Text);
    // The virtual constructor: a new object of this object's own class, with its default name.
    virtual std::unique_ptr<TZelBaseObject> Create() const;
    // False without a source; otherwise takes the source's name (through SetName) and is True.
    // Descendants refuse sources of other classes and then copy their own fields.
    virtual bool Assign(const TZelBaseObject* Source);
    // Prepares the object after loading or copying.
    virtual bool Init();

    std::string Name;

protected:
    // Name := the class name without its first character + "_Default", cut to 32 characters. Every
    // concrete class calls it with its own class name from its constructor.
    void SetDefaultName(std::string_view ClassName);
};

// The typed form of the virtual constructor: Create() always makes an object of Object's own class.
template <class T>
std::unique_ptr<T> CreateOfClass(const T& Object) {
    return std::unique_ptr<T>(static_cast<T*>(Object.Create().release()));
}

using TZelBaseObjects = std::vector<std::unique_ptr<TZelBaseObject>>;

class TZelStaticCollection : public TZelBaseObject {
public:
    static constexpr std::string_view StaticClassName = "TZelStaticCollection";
    // Callback(collection, the item's slot, Data, Result) → go on; it may free the item by
    // resetting the slot.
    using TForEachCallback =
        std::function<bool(TZelStaticCollection&, std::unique_ptr<TZelBaseObject>&, std::int32_t, bool&)>;

    TZelStaticCollection();
    ~TZelStaticCollection() override;

    std::string_view ClassName() const override { return StaticClassName; }
    std::unique_ptr<TZelBaseObject> Create() const override;
    // Deep copy: every item is re-created through its own class and assigned; empty slots stay empty.
    bool Assign(const TZelBaseObject* Source) override;
    // Init of every item in order; the first item that fails stops the walk and gives False.
    bool Init() override;

    // Frees every item and empties the collection.
    void Clear();
    // Takes ownership of Item (which may be empty) and returns its index.
    std::int32_t Add(std::unique_ptr<TZelBaseObject> Item);
    // None outside 0 to Count − 1.
    TZelBaseObject* GetItem(std::int32_t Index) const;
    // The first item that is not empty and whose name equals Name without regard to case; −1.
    // Found through an index of the names the items had when they were added (an item renamed
    // inside the collection is found by its new name once the collection is cleared or shrinks).
    std::int32_t IndexOfName(std::string_view Name) const;
    // Calls Callback for every slot that is not empty, in order, as long as it returns True.
    void ForEach(std::int32_t Data, bool& Result, const TForEachCallback& Callback);

    std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }

    // The items in order of addition, owned; a slot may be empty.
    TZelBaseObjects Items;

private:
    // Brings the name index up to the items added since it was last used; indexes every item
    // afresh when the collection has shrunk or an entry no longer names its item.
    void IndexNames(bool Rebuild) const;
    std::int32_t LookUpName(std::string_view Text) const;

    // Upper-cased names to the first item of each, for the first IndexedCount_ items.
    mutable std::unordered_map<std::string, std::int32_t> NameIndex_;
    mutable std::size_t IndexedCount_ = 0;
};

}  // namespace zel
