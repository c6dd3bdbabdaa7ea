// The function and morph libraries, the two global ones among them.
#include "render/ZelFXMorph.h"

#include "core/ZelGuard.h"

namespace zel {

namespace {

// Null until CreateGlobalMorphLibraries runs and again after DestroyGlobalMorphLibraries, so the
// two accessors below return null outside that span.
std::unique_ptr<TZelMorphFuncLib> gFunctionsLibrary;
// Declared after the functions library, so that even a forgotten DestroyGlobalMorphLibraries frees
// the morphs first.
std::unique_ptr<TZelMorphLib> gMorphsLibrary;

}  // namespace

TZelMorphFuncLib::TZelMorphFuncLib() { SetDefaultName(StaticClassName); }

std::unique_ptr<TZelBaseObject> TZelMorphFuncLib::Create() const {
    return std::make_unique<TZelMorphFuncLib>();
}

TZelMorphLib::TZelMorphLib() { SetDefaultName(StaticClassName); }

std::unique_ptr<TZelBaseObject> TZelMorphLib::Create() const { return std::make_unique<TZelMorphLib>(); }

// Each library is tested on its own, so a repeated call keeps the existing ones with their
// contents and makes just the one that is absent.
void CreateGlobalMorphLibraries() {
    if (!gFunctionsLibrary) {
        gFunctionsLibrary = std::make_unique<TZelMorphFuncLib>();
        gFunctionsLibrary->SetName("GlobalFunctionsLibrary");
    }
    if (!gMorphsLibrary) {
        gMorphsLibrary = std::make_unique<TZelMorphLib>();
        gMorphsLibrary->SetName("GlobalMorphsLibrary");
    }
}

void DestroyGlobalMorphLibraries() {
    gMorphsLibrary.reset();
    gFunctionsLibrary.reset();
}

TZelMorphFuncLib* GlobalFunctionsLibrary() { return gFunctionsLibrary.get(); }

TZelMorphLib* GlobalMorphsLibrary() { return gMorphsLibrary.get(); }

// F comes by reference so that ownership moves only when the function is really added. If the name
// is taken, F stays filled and the index returned is that of the function already held, which need
// not be the same as F.
std::int32_t AddFuncToLib(TZelMorphFuncLib* Lib, std::unique_ptr<TZelMorphFunc>& F) {
    if (Lib == nullptr) throw EZelError("[AddFuncToLib]: Library reference is invalid");
    if (!F) throw EZelError("[AddFuncToLib]: Function reference is invalid");
    const std::int32_t existing = Lib->IndexOfName(F->Name);
    if (existing >= 0) return existing;
    // This has to come before the move, since F no longer holds the function afterwards.
    F->OwnedByMorph = false;
    return Lib->Add(std::move(F));
}

std::int32_t AddMorphToLib(TZelMorphLib* Lib, std::unique_ptr<TZelMorph>& M) {
    if (Lib == nullptr) throw EZelError("[AddMorphToLib]: Library reference is invalid");
    if (!M) throw EZelError("[AddMorphToLib]: Morph reference is invalid");
    const std::int32_t existing = Lib->IndexOfName(M->Name);
    if (existing >= 0) return existing;
    return Lib->Add(std::move(M));
}

TZelMorphFunc* GetFuncFromLib(const TZelMorphFuncLib* Lib, std::int32_t I) {
    // The cast turns an entry that is null or of another class into null, so callers need a single
    // null test for a missing library and a missing function alike.
    return Lib ? dynamic_cast<TZelMorphFunc*>(Lib->GetItem(I)) : nullptr;
}

TZelMorph* GetMorphFromLib(const TZelMorphLib* Lib, std::int32_t I) {
    return Lib ? dynamic_cast<TZelMorph*>(Lib->GetItem(I)) : nullptr;
}
}  // namespace zel
