/*
 * Keeps the engine's named surfaces in a vector of separately allocated records, with a map from
 * each name to its index. Look-ups go through GetSurfaceIndex, and AddSurfaceRecord and
 * DeleteSurface change vector and map together. A deletion moves the last record into the gap, so
 * an index may change whenever a surface is deleted and should not be kept. The remaining methods
 * look a surface up by name and work on its planes, and an unknown name leaves everything
 * unchanged.
 */
#include "render/ZelSurfaceEngine.h"

#include <algorithm>
#include <utility>

namespace zel {

TZelSurfaceEngine::TZelSurfaceEngine(const TCPUInfo& Cpu) : CPUInfo(Cpu) {
    HasMMX = CPUInfo.Has(TCPUFeature::MMX);
    HasSSE2 = CPUInfo.Has(TCPUFeature::SSE2);
    LogHint("TZelSurfaceEngine Created!");
}

TZelSurfaceEngine::~TZelSurfaceEngine() {
    Surfaces.clear();
    ReleaseEffectsAndMethods();
    names_.clear();
    LogHint("TZelSurfaceEngine Destroyed!");
}

int TZelSurfaceEngine::GetSurfaceIndex(const std::string& Name) const {
    // The destructor empties Surfaces before names_, so in between the map still holds old
    // indices. This test makes a look-up at that time fail instead of returning an index into an
    // empty vector.
    if (Surfaces.empty()) return -1;
    const auto it = names_.find(Name);
    return it == names_.end() ? -1 : it->second;
}

TZelSurface* TZelSurfaceEngine::FindSurface(const std::string& Name) {
    const int i = GetSurfaceIndex(Name);
    return i < 0 ? nullptr : Surfaces[static_cast<std::size_t>(i)].get();
}

const TZelSurface* TZelSurfaceEngine::FindSurface(const std::string& Name) const {
    const int i = GetSurfaceIndex(Name);
    return i < 0 ? nullptr : Surfaces[static_cast<std::size_t>(i)].get();
}

void TZelSurfaceEngine::AddSurfaceRecord(TZelSurface Record) {
    auto record = std::make_unique<TZelSurface>(std::move(Record));
    // The reference stays valid after the move below, because only the pointer moves and the
    // record keeps its place in memory.
    const std::string& name = record->Name;
    Surfaces.push_back(std::move(record));
    // Nothing is checked for duplicates here: a second record of the same name takes over the map
    // entry, and the older one stays in the vector out of reach of look-ups. Callers test the name
    // first.
    names_[name] = static_cast<int>(Surfaces.size()) - 1;
}

void TZelSurfaceEngine::CreateSurface(const std::string& Name, std::int32_t Width, std::int32_t Height,
                                      const std::string& Source, std::int32_t Tag, bool WithAlpha,
                                      std::uint8_t AlphaFill) {
    if (GetSurfaceIndex(Name) >= 0) {
        LogWarning("TZelSurfaceEngine.CreateSurface(" + Name + ",...) - Surface already exists!");
        return;
    }
    AddSurfaceRecord(MakeSurface(Name, Width, Height, Source, Tag, WithAlpha, AlphaFill));
}

void TZelSurfaceEngine::CreateRotationBuffer(std::int32_t Width, std::int32_t Height) {
    // An existing buffer is kept at its old size with just a warning, so it must be deleted before
    // one of another size can be made.
    CreateSurface(kRotationBuffer, Width, Height, "", -2, true, 0);
}

void TZelSurfaceEngine::CreateSurfaceAsCopy(const std::string& NewName, const std::string& SrcName) {
    const TZelSurface* src = FindSurface(SrcName);
    if (!src) {
        LogWarning("TZelSurfaceEngine.CreateSurfaceAsCopy(" + NewName + "," + SrcName +
                   ") - Surface does not exists!");
        return;
    }
    if (GetSurfaceIndex(NewName) >= 0) {
        LogWarning("TZelSurfaceEngine.CreateSurfaceAsCopy(" + NewName + "," + SrcName +
                   ") - Surface already exists!");
        return;
    }
    // The copy has its own colour, alpha and shader planes, so later changes to either surface do
    // not show in the other.
    TZelSurface copy = *src;
    copy.Name = NewName;
    copy.Source.clear();
    copy.Tag = -2;
    AddSurfaceRecord(std::move(copy));
}

void TZelSurfaceEngine::DeleteSurface(const std::string& Name) {
    const int index = GetSurfaceIndex(Name);
    if (index < 0) return;
    names_.erase(Name);
    const auto slot = static_cast<std::size_t>(index);
    const std::size_t last = Surfaces.size() - 1;
    // Filling the gap with the last record avoids shifting the others. With A, B, C at 0, 1, 2,
    // deleting A puts C at 0, sets its map entry from 2 to 0 and drops the emptied slot 2.
    if (slot != last) {
        Surfaces[slot] = std::move(Surfaces[last]);
        // Only the record the name reaches follows it: an older record of the same name, which no
        // lookup reaches, must not take the name over by moving.
        const auto moved = names_.find(Surfaces[slot]->Name);
        if (moved != names_.end() && moved->second == static_cast<int>(last)) moved->second = index;
    }
    Surfaces.pop_back();
}

void TZelSurfaceEngine::GetSurfaceSize(const std::string& Name, std::int32_t& Width,
                                       std::int32_t& Height) const {
    Width = 0;
    Height = 0;
    const TZelSurface* s = FindSurface(Name);
    if (!s) {
        LogWarning("TZelSurfaceEngine.GetSurfaceSize(" + Name + ") - Surface does not exists!");
        return;
    }
    Width = s->Width;
    Height = s->Height;
}

void TZelSurfaceEngine::FillSurfaceByValue(const std::string& Name, std::uint8_t Value) {
    TZelSurface* s = FindSurface(Name);
    if (!s) {
        LogWarning("TZelSurfaceEngine.FillSurfaceByValue(" + Name + ",..) - Surface does not exists!");
        return;
    }
    std::fill(s->Pixels.begin(), s->Pixels.end(), Value);
}

void TZelSurfaceEngine::FillAlphaChannelByValue(const std::string& Name, std::uint8_t Value,
                                                const std::optional<TRect>& Rect) {
    TZelSurface* s = FindSurface(Name);
    if (!s) {
        LogWarning("TZelSurfaceEngine.FillAlphaChannelByValue(" + Name + ",...) - Surface does not exists!");
        return;
    }
    if (!s->Alpha) return;
    if (!Rect) {
        std::fill(s->Alpha->begin(), s->Alpha->end(), Value);
        return;
    }
    const std::int32_t left = std::max(Rect->Left, 0), right = std::min(Rect->Right, s->Width);
    const std::int32_t top = std::max(Rect->Top, 0), bottom = std::min(Rect->Bottom, s->Height);
    // Without this return a rectangle wholly beside the picture would give std::fill an end before
    // its start. An empty vertical range needs no test, as the loop does not run.
    if (left >= right) return;
    for (std::int32_t y = top; y < bottom; ++y) {
        const auto row = s->Alpha->begin() + static_cast<std::ptrdiff_t>(y * s->RowBytes());
        std::fill(row + left * 3, row + right * 3, Value);
    }
}

void TZelSurfaceEngine::SwapAlphaChannel(const std::string& Name) {
    TZelSurface* s = FindSurface(Name);
    if (!s) {
        LogWarning("TZelSurfaceEngine.SwapAlphaChannel(" + Name + ") - Surface does not exists!");
        return;
    }
    // The two planes have the same size and layout, so exchanging the vectors is enough and no
    // bytes are copied. A second call restores the first state.
    if (s->Alpha) std::swap(s->Pixels, *s->Alpha);
}

void TZelSurfaceEngine::MoveBits(const std::string& Src, const std::string& Dest) {
    const TZelSurface* src = FindSurface(Src);
    if (!src) {
        LogWarning("TZelSurfaceEngine.MoveBits(" + Src + "," + Dest + ") - Src Surface does not exists!");
        return;
    }
    TZelSurface* dest = FindSurface(Dest);
    if (!dest) {
        LogWarning("TZelSurfaceEngine.MoveBits(" + Src + "," + Dest + ") - Dest Surface does not exists!");
        return;
    }
    // Equal sizes guarantee room for the copy, and std::copy must not be given a destination that
    // starts inside its own source. Alpha is not copied.
    if (src == dest || src->Width != dest->Width || src->Height != dest->Height) return;
    std::copy(src->Pixels.begin(), src->Pixels.end(), dest->Pixels.begin());
}

}  // namespace zel
