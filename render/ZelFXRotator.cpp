// The rotator of three-component morphs and its rotation pattern.
#include "render/ZelFXMorph.h"

#include <string>

#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelParser.h"
#include "platform/AsciiCase.h"

namespace zel {

namespace {

// Either case is accepted, and AddItem stores the letter as it was written.
bool ValidAxis(char Axis) {
    const char a = AsciiUpper(Axis);
    return a == 'X' || a == 'Y' || a == 'Z';
}

}  // namespace

TZelRotator::TZelRotator() { SetDefaultName(StaticClassName); }

std::unique_ptr<TZelBaseObject> TZelRotator::Create() const { return std::make_unique<TZelRotator>(); }

bool TZelRotator::Assign(const TZelBaseObject* Source) {
    const auto* source = dynamic_cast<const TZelRotator*>(Source);
    if (source == nullptr || !TZelBaseObject::Assign(Source)) return false;
    // The dynamic chain consists of positions in Items rather than pointers, so it holds in the
    // copy without relinking.
    Items = source->Items;
    Matrix = source->Matrix;
    FirstDynamic_ = source->FirstDynamic_;
    return true;
}

void TZelRotator::Clear() {
    Items.clear();
    FirstDynamic_ = TZelRotationItem::kNoNextDynamic;
}

// A ParamIndex of 1 to 3 makes the item dynamic, so that SetParams can reach it through the chain;
// with another value it keeps the given Angle. A bad axis raises before anything has changed.
void TZelRotator::AddItem(char Axis, std::uint8_t ParamIndex, const TVector& Offset, float Angle) {
    if (!ValidAxis(Axis))
        throw EZelError("[TZelRotator.AddItem]: Invalid base axis value \"" + std::string(1, Axis) + "\"");
    TZelRotationItem item;
    item.Axis = Axis;
    item.Angle = Angle;
    item.ParamIndex = ParamIndex;
    item.Matrix = AxisTransformMatrix4(Axis, Offset, Angle);
    // Taken before the push_back, so it is the position the new item will get.
    const auto index = static_cast<std::int32_t>(Items.size());
    if (ParamIndex >= 1 && ParamIndex <= 3) {
        // Link the previous dynamic item to this one.
        std::int32_t previous = -1;
        for (std::int32_t i = FirstDynamic_; i != TZelRotationItem::kNoNextDynamic;
             i = Items[static_cast<std::size_t>(i)].NextDynamic)
            previous = i;
        if (previous < 0)
            FirstDynamic_ = index;
        else
            Items[static_cast<std::size_t>(previous)].NextDynamic = index;
    }
    Items.push_back(item);
    UpdateTotal();
}

// ParamIndex counts from 1, so an item with index 2 takes Values[1]. Items whose index lies beyond
// Count or the end of Values keep their angle, and the total is multiplied again only if some item
// was set.
void TZelRotator::SetParams(std::span<const float> Values, std::int32_t Count) {
    bool changed = false;
    for (std::int32_t i = FirstDynamic_; i != TZelRotationItem::kNoNextDynamic;) {
        TZelRotationItem& item = Items[static_cast<std::size_t>(i)];
        const std::int32_t next = item.NextDynamic;
        if (item.ParamIndex <= Count && item.ParamIndex <= Values.size()) {
            item.Angle = Values[item.ParamIndex - 1u];
            // The offset is taken back from the last row of the old matrix, so that only the angle
            // changes in the rebuilt one.
            const TVector offset{item.Matrix.m[3][0], item.Matrix.m[3][1], item.Matrix.m[3][2]};
            item.Matrix = AxisTransformMatrix4(item.Axis, offset, item.Angle);
            changed = true;
        }
        i = next;
    }
    if (changed) UpdateTotal();
}

// Matrix products depend on order, so the items are multiplied in the order they were added. An
// empty list gives the identity.
void TZelRotator::UpdateTotal() {
    TMatrix4 total = Matrix4Identity();
    for (const TZelRotationItem& item : Items) total = Matrix4Mul(total, item.Matrix);
    Matrix = total;
}

// In "Z[1]=90;X" the first piece adds a Z item with angle 90 that follows parameter 1, and the
// second adds a fixed X item with angle 0. The old items go first, and a piece that raises leaves
// those before it in place.
void TZelRotator::SetRotationPattern(std::string_view Text) {
    Clear();
    if (Text.empty()) return;
    TVector offset;
    for (const std::string& piece : SplitString(FlattenWhitespace(Text), ';', false)) {
        const std::string_view item = TrimBlanks(piece);
        if (item.empty()) continue;
        if (item.find('(') != std::string_view::npos) {
            // A bracketed offset adds no item itself; it applies to all following pieces until
            // another one replaces it.
            offset = StrToVect(TextBetween(item, "(", ")"));
            continue;
        }
        std::uint8_t paramIndex = 0;
        const std::size_t bracket = item.find('[');
        // The axis letter must come first. A piece that starts with the bracket gets no parameter
        // here and is refused by AddItem as a bad axis.
        if (bracket != std::string_view::npos && bracket >= 1) {
            const std::int32_t index = StrToInt32(TextBetween(item.substr(bracket), "[", "]"));
            if (index < 1 || index > 3)
                throw EZelError("[TZelRotator.SetRotationPattern]: Invalid rotation pattern parameter index");
            paramIndex = static_cast<std::uint8_t>(index);
        }
        float angle = 0;
        const std::size_t equals = item.find('=');
        if (equals != std::string_view::npos && equals >= 1) angle = StrToSingle(item.substr(equals + 1));
        AddItem(item[0], paramIndex, offset, angle);
    }
}
}  // namespace zel
