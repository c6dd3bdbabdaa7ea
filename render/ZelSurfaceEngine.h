#pragma once
// The software renderer: every picture of the program is a named surface held in memory and
// looked up by its exact name on every call. Failures are logged and leave the surfaces unchanged;
// nothing is raised to the caller except an allocation that fails.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/SFunctions.h"
#include "core/ZelLogEngine.h"
#include "core/ZelProcessor.h"
#include "render/ZelBlend.h"
#include "render/ZelEffectLists.h"
#include "render/ZelFastBlend.h"
#include "render/ZelGraphic.h"
#include "render/ZelSurface.h"

namespace zel {

class TMemoryStream;
class TFileFolder;
class TZelParticleEffect;

// The work surface that CreateRotationBuffer makes and the effect drawing turns particles in.
inline const std::string kRotationBuffer = "__Rotation_Buffer@#__";

class TZelSurfaceEngine {
public:
    // The processor record chooses the blend arithmetic (HasMMX, HasSSE2).
    explicit TZelSurfaceEngine(const TCPUInfo& Cpu = MachineCPUInfo());
    virtual ~TZelSurfaceEngine();
    TZelSurfaceEngine(const TZelSurfaceEngine&) = delete;
    TZelSurfaceEngine& operator=(const TZelSurfaceEngine&) = delete;

    std::int32_t ScreenWidth = 800;
    std::int32_t ScreenHeight = 600;
    // The surface list. Records stay at their address until they are deleted; the order changes
    // when a surface that is not the last is deleted.
    std::vector<std::unique_ptr<TZelSurface>> Surfaces;
    TCPUInfo CPUInfo;
    bool HasMMX = false;
    bool HasSSE2 = false;

    // ---- Blits (render/ZelBlits.cpp) ----
    // Reference forces the reference blend arithmetic whatever HasMMX and HasSSE2 say; Plain and Simd
    // run the arithmetic the flags choose in plain or in vector code (ZelBlend.h).
    TBlendPath BlendPath = TBlendPath::Auto;
    // The vector code of the turning loops (render/ZelRotation.cpp) unless BlendPath asks for plain
    // or reference code: the fastest this processor runs; tests choose SSE2 too.
    TFastCode RotationCode = BestFastCode();
    // SrcRect null means the whole source; UpdateFlag and Mask have no effect.
    void Draw(const std::string& Src, const std::string& Dest, std::int32_t X, std::int32_t Y,
              std::uint8_t Alpha, std::uint32_t Color, std::uint8_t ColorAlpha,
              const TRect* SrcRect = nullptr, bool UpdateFlag = false, std::uint8_t Mask = 0);
    void DrawAdd(const std::string& Src, const std::string& Dest, std::int32_t X, std::int32_t Y,
                 std::uint8_t Alpha, std::uint32_t Color, std::uint8_t ColorAlpha,
                 const TRect* SrcRect = nullptr, bool UpdateFlag = false, std::uint8_t Mask = 0);
    void DrawReal(const std::string& Src, const std::string& Dest, double X, double Y, std::uint8_t Alpha,
                  std::uint32_t Color, std::uint8_t ColorAlpha, const TRect* SrcRect = nullptr,
                  bool UpdateFlag = false, std::uint8_t Mask = 0);
    void DrawRealAdd(const std::string& Src, const std::string& Dest, double X, double Y, std::uint8_t Alpha,
                     std::uint32_t Color, std::uint8_t ColorAlpha, const TRect* SrcRect = nullptr,
                     bool UpdateFlag = false, std::uint8_t Mask = 0);
    void DrawFlat(const std::string& Src, const std::string& Dest, std::int32_t X, std::int32_t Y,
                  const TRect* SrcRect = nullptr, bool UpdateFlag = false, std::uint8_t Mask = 0);
    void DrawFlatTile(const std::string& Src, const std::string& Dest, std::int32_t OffsetX,
                      std::int32_t OffsetY, bool UpdateFlag = false, std::uint8_t Mask = 0);
    void CopyAlphaChannel(const std::string& Src, const std::string& Dest, std::int32_t X, std::int32_t Y,
                          const TRect* SrcRect = nullptr);
    void DrawBump(const std::string& Bump, const std::string& Light, const std::string& Dest, std::int32_t X,
                  std::int32_t Y, std::int32_t LightX, std::int32_t LightY, const TRect* SrcRect = nullptr,
                  bool UpdateFlag = false, std::uint8_t Mask = 0);
    void DrawBumpFlat(const std::string& Bump, const std::string& Light, const std::string& Dest,
                      std::int32_t X, std::int32_t Y, std::int32_t LightX, std::int32_t LightY,
                      const TRect* SrcRect = nullptr, bool UpdateFlag = false, std::uint8_t Mask = 0);
    // ---- end of blits ----

    // ---- Lines, rectangles and corner boxes (render/ZelLines.cpp); alpha blur, grey copy and glow
    // frame (render/ZelFilters.cpp); rotation, zoom and mirroring (render/ZelRotation.cpp); shader and
    // normal map (render/ZelShader.cpp) ----
    void DrawRectangle(const std::string& Name, const TRect* Rect, std::uint32_t Color, std::uint8_t Alpha);
    void DrawLine(const std::string& Name, std::uint8_t Alpha, double X1, double Y1, double X2, double Y2,
                  std::uint32_t Color);
    void DrawLineAdd(const std::string& Name, std::uint8_t Alpha, double X1, double Y1, double X2, double Y2,
                     std::uint32_t Color);
    void DrawCorners(const std::string& Src, const std::string& Dest, std::int32_t X, std::int32_t Y,
                     std::int32_t Width, std::int32_t Height, std::uint8_t Alpha, std::uint32_t Color,
                     std::uint8_t ColorAlpha, bool UpdateFlag = false, std::uint8_t Mask = 0);
    void BlurAlphaChannel(const std::string& Src, const std::string& Dest, std::int32_t Iterations);
    void BlackAndWhite(const std::string& Src, const std::string& Dest);
    void DrawFrame(const std::string& Src, const std::string& Dest, std::uint32_t Color, std::uint8_t Radius,
                   std::uint8_t Low, std::uint8_t Peak, std::uint8_t High, std::uint8_t MaxAlpha,
                   bool KeepSource);
    void RotoZoomSurface(const std::string& Src, const std::string& Dest, double Angle, double Zoom,
                         bool Smooth, bool CopyAlpha);
    void RotoZoomSurfacePos(const std::string& Src, const std::string& Dest, std::int32_t X, std::int32_t Y,
                            double Angle, double Zoom, const TRect* SrcRect, bool Smooth, bool CopyAlpha,
                            bool Center);
    void FlipHorizontal(const std::string& Name);
    void CreateShaderOfSurface(const std::string& Name);
    // Alpha 0 does nothing; UpdateFlag and Mask have no effect.
    void DrawShader(const std::string& Src, const std::string& Dest, std::int32_t X, std::int32_t Y,
                    std::uint8_t Alpha, const TRect* SrcRect = nullptr, bool UpdateFlag = false,
                    std::uint8_t Mask = 0);
    void ConvertSurfaceToNormalMap(const std::string& Name);
    // ---- end of lines, filters, transforms and shader ----

    // ---- Drawing particle effects (render/ZelFXDraw.cpp) ----
    // Draws every particle of every system of Effect onto the surface at TargetIndex in Surfaces, X
    // and Y added to every position; an index outside the list draws nothing.
    void DrawEffectToSurface(const TZelParticleEffect& Effect, std::int32_t TargetIndex, std::int32_t X,
                             std::int32_t Y);
    // ---- end of drawing particle effects ----

    // Index in Surfaces of the exact name, or -1.
    int GetSurfaceIndex(const std::string& Name) const;
    // The record of the exact name, or null.
    TZelSurface* FindSurface(const std::string& Name);
    const TZelSurface* FindSurface(const std::string& Name) const;
    // Appends the record and gives its name the new index, taking the name over from an earlier
    // record of the same name.
    void AddSurfaceRecord(TZelSurface Record);

    void CreateSurface(const std::string& Name, std::int32_t Width, std::int32_t Height,
                       const std::string& Source, std::int32_t Tag, bool WithAlpha, std::uint8_t AlphaFill);
    void CreateRotationBuffer(std::int32_t Width, std::int32_t Height);
    void CreateSurfaceAsCopy(const std::string& NewName, const std::string& SrcName);
    void DeleteSurface(const std::string& Name);
    void GetSurfaceSize(const std::string& Name, std::int32_t& Width, std::int32_t& Height) const;
    void FillSurfaceByValue(const std::string& Name, std::uint8_t Value);
    // The whole alpha plane, or the pixels Left <= x < Right, Top <= y < Bottom of it.
    void FillAlphaChannelByValue(const std::string& Name, std::uint8_t Value,
                                 const std::optional<TRect>& Rect = std::nullopt);
    void SwapAlphaChannel(const std::string& Name);
    void MoveBits(const std::string& Src, const std::string& Dest);

    // Picture loaders: True when a surface was made.
    bool CreateSurfaceFromFile(const std::string& Name, const std::string& FileName);
    bool CreateSurfaceByPNGFromFile(const std::string& Name, const std::string& FileName);
    bool CreateSurfaceByJPGFromFile(const std::string& Name, const std::string& FileName);
    // From archive entries (names compared without regard to case). A ".png" name that the archive
    // lacks falls back to the pair of a "._JPG" colour entry and a "._PNG" greyscale alpha entry.
    bool CreateSurfaceFromFileFolder(const std::string& Name, const std::string& FileName,
                                     TFileFolder& Folder, const std::string& EffectName = "");
    bool CreateSurfaceByPNGFromFileFolder(const std::string& Name, const std::string& EntryName,
                                          TFileFolder& Folder);
    bool CreateSurfaceByJPGFromFileFolder(const std::string& Name, const std::string& EntryName,
                                          TFileFolder& Folder);
    bool CreateSurfaceByJPGPNGFromFileFolder(const std::string& Name, const std::string& JPGEntry,
                                             TFileFolder& Folder, const std::string& PNGEntry);
    bool CreateSurfaceByConvolveFromFileFolder(const std::string& Name, const std::string& FileName,
                                               TFileFolder& Folder);

    // Savers: write the surface as a picture into the stream from its current position.
    void SaveSurfaceAsPNGToStream(const std::string& Name, TMemoryStream& Stream);
    void SaveSurfaceAsJPGToStream(const std::string& Name, TMemoryStream& Stream);

    // ---- Effect registry and named effect lists (render/ZelEffectRegistry.cpp,
    // render/ZelEffectLists.cpp) and the drawing interface (render/ZelGraphic.cpp) ----
    // The registry in load order, and its pristine copies: entry i of EffectCopies belongs to entry
    // i of Effects. Names are compared exactly.
    TZelEffects Effects;
    TZelEffects EffectCopies;
    TEffectLists EffectLists;
    // The drawing interface for the font engine and the interface toolkit. Its link back to this
    // engine is cleared when the engine goes; its holders may keep it longer.
    std::shared_ptr<TZelInterfaceMethods> Methods = TZelInterfaceMethods::CreateFor(this);

    // Loading: List holds names separated by CR LF. Dir is a folder of the loose data tree; a "\"
    // is appended when it is not empty and lacks one.
    void LoadEffectsFromFileFolder(const std::string& List, TFileFolder& Folder);
    void LoadEffectsFromFiles(const std::string& List, const std::string& Dir);
    void LoadEffectFromFileFolder(const std::string& Name, const std::string& EntryName, TFileFolder& Folder);
    void LoadEffectFromFile(const std::string& Name, const std::string& FileName);
    // Registers Effect and makes its pristine copy, whose SourceName is SourceName.
    void AddEffect(std::unique_ptr<TZelParticleEffect> Effect, const std::string& SourceName);
    // The pictures of a registered effect, from the archive or the loose tree, prepared for the
    // shader and bump output modes.
    void CreateSurfacesForEffectFromFileFolder(const std::string& EffectName, TFileFolder& Folder);
    void CreateSurfacesForEffectFromFiles(const std::string& EffectName, const std::string& Dir);
    void CreateSurfacesForAllEffects(const std::string& Dir);

    // Registry entries.
    int GetEffectIndex(const std::string& Name) const;
    void UpdateEffect(const std::string& Name, std::uint32_t Time);
    // Replaces the entry by a fresh instance of its pristine copy started at Time.
    void ReStartEffect(const std::string& Name, std::uint32_t Time);
    void DrawEffect(const std::string& Name, const std::string& Surface, std::int32_t X, std::int32_t Y);
    // Sets the resources of Effect's systems whose template resource holds Key, always starting
    // from Template's resources; only when both have the same number of systems, above 0.
    void ApplyEffectResource(TZelParticleEffect* Effect, const TZelParticleEffect* Template,
                             const std::string& Key, const std::string& Resource);

    // Effect lists.
    void AddEffectList(const std::string& Name);
    void DeleteEffectList(const std::string& Name);
    int GetEffectListIndex(const std::string& Name) const;
    int GetEffectIndexInList(const std::string& EffectName, int ListIndex) const;
    // A new instance of the pristine copy of TemplateName, started at StartTime and placed at (X, Y).
    void AddEffectToList(const std::string& EffectName, const std::string& ListName,
                         const std::string& TemplateName, std::uint32_t StartTime, std::int32_t X,
                         std::int32_t Y);
    void DeleteEffectFromList(const std::string& EffectName, const std::string& ListName);
    void DeleteEffectFromListByIndex(int Index, int ListIndex);
    void SetPositionForEffectFromList(const std::string& EffectName, const std::string& ListName,
                                      std::int32_t X, std::int32_t Y);
    void SetResourceForEffectFromList(const std::string& EffectName, const std::string& ListName,
                                      const std::string& Key, const std::string& Resource);
    // The instance, or null.
    TZelParticleEffect* GetEffectFromList(const std::string& EffectName, const std::string& ListName);
    // Updates the instances that have started before Time, then removes the finished ones.
    void UpdateEffectList(const std::string& ListName, std::uint32_t Time);
    void DrawEffectList(const std::string& ListName, const std::string& Surface, std::uint32_t Time,
                        std::int32_t X, std::int32_t Y);
    // ---- end of effect registry, effect lists and drawing interface ----

private:
    // Frees the effects and instances and unlinks the drawing interface (the engine's destructor).
    void ReleaseEffectsAndMethods();
    std::unordered_map<std::string, int> names_;
};

}  // namespace zel
