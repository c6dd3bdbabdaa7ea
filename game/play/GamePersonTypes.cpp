// The customer types and their pictures.
#include "game/play/GamePersonTypes.h"

#include <array>
#include <string_view>

#include "core/ZelGuard.h"
#include "core/ZelLogEngine.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameDataFiles.h"
#include "game/play/GameHost.h"

namespace zel {

namespace {

// Builds the table of customer types from XML and loads the pictures and sounds that go with them.
// LoadPersons passes each child of the root to ReadType, which stores names, defaults and numbers
// and loads the standing, emotion and action pictures at once. Walk frames, face, poses and sound
// events wait for LoadPersPicture, which works from the names ReadType stored, so the table must
// be filled first. StartLevel_LoadSurf calls it for the bought cleaner, while ReLoadSurf drops a
// fixed list of surfaces. The remaining functions turn sound file names into events and show the
// ultimate mode's hearts.
constexpr std::string_view kLoadPersons = "TGame.LoadPersons";
// The zone IDs of the three cleaner upgrades and their types, best first.
constexpr std::array<std::pair<std::int32_t, std::string_view>, 3> kCleaners{
    {{203, kCleanerTypeIDOO}, {202, kCleanerTypeIDO}, {201, kCleanerTypeID}}};
// This picture is also in kReloadedSurfaces: ReLoadSurf deletes it and StartLevel_LoadSurf loads
// it again.
constexpr std::string_view kFloorMarks = "PreRazmetka.png";
constexpr int kUltimateHearts = 5;

// The length is part of the type and has to follow the list. One name too many does not compile,
// but one too few leaves an empty name at the end, which ReLoadSurf would pass to DeleteSurface.
constexpr std::array<std::string_view, 83> kReloadedSurfaces{
    "MagazineOutfitMan.png",
    "MagazineOutfitWoman.png",
    "MagazineHatMan.png",
    "MagazineHatWoman.png",
    "MagazineGlassMan.png",
    "MagazineGlassWoman.png",
    "MagazineGlovesMan.png",
    "MagazineGlovesWoman.png",
    "MagazineBrelokMan.png",
    "MagazineBejuWoman.png",
    "AwardsBack.jpg",
    "AwardLeftLight.png",
    "AwardRightLight.png",
    "ScreenWindow.jpg",
    "VipScreen.jpg",
    "AwardInfoPanel.png",
    "Marwen-1.png",
    "Marwen-2.png",
    "Marwen-3.png",
    "MarwenThought.png",
    "Pre1TopCut.jpg",
    "Boxes2.png",
    "PreBack1Glass.png",
    "prehistory_cloud1.png",
    "MarwenThoughtOnCar.png",
    "Pre2City.png",
    "Pre2Trava.png",
    "Pre3City.png",
    "Pre3Trava.png",
    "Shop3Glass.png",
    "Pre4Trava.png",
    "Pre4City.png",
    "Shop4BackGlass.png",
    "Pre5City.png",
    "Pre5Trava.png",
    "Pre6City.png",
    "Pre6Trava.png",
    "Pre7Bird.png",
    "Pre7BirdCut.jpg",
    "Pre7City.png",
    "Pre7Trava.png",
    "Pre7Yacht.png",
    "Pre8City.png",
    "Pre8Trava.png",
    "Pre8Stars.png",
    "PreRazmetka.png",
    "PreCar.png",
    "PreCloud1.png",
    "PreCloud2.png",
    "PreCloud3.png",
    "PreCloud4.png",
    "CupClothes.png",
    "BestClothingStyle.png",
    "CupDressPro.png",
    "BestClothingStylePro.png",
    "CupHat.png",
    "BestHatStyle.png",
    "CupHatPro.png",
    "BestHatStylePro.png",
    "CupAccess.png",
    "BestAccessoriesStyle.png",
    "CupAccessPro.png",
    "BestAccessoriesStylePro.png",
    "CupService.png",
    "BestServiceSpeed.png",
    "CupServiceSpeedPro.png",
    "BestServiceSpeedPro.png",
    "CupShoes.png",
    "BestFootwearStyle.png",
    "CupLockedPro.png",
    "PreBack2.jpg",
    "PreBack3.jpg",
    "PreBack4.jpg",
    "PreBack5.jpg",
    "PreBack6.jpg",
    "PreBack7.jpg",
    "PreBack8.jpg",
    "Shop1.jpg",
    "Shop2.jpg",
    "Shop3.jpg",
    "Shop4.jpg",
    "Shop5.jpg",
    "Shop6.jpg",
};

// The pose pictures of a type by their tag names.
template <class TVisit>
void ForEachPose(TPersonType& Type, TVisit&& Visit) {
    // Both loading stages go through this list: ReadType uses the strings as tag names to read the
    // picture names, and LoadPersPicture ignores the strings and loads what was read. A pose
    // missing here would be neither read nor loaded.
    Visit("PictureSit", Type.PictureSit);
    Visit("PictureAction", Type.PictureAction);
    Visit("PictureHat", Type.PictureHat);
    Visit("PictureBags", Type.PictureBags);
    Visit("PictureBiju", Type.PictureBiju);
    Visit("PictureGlass", Type.PictureGlass);
    Visit("PictureGlove", Type.PictureGlove);
    Visit("PictureStay", Type.PictureStay);
    Visit("PictureGarbage", Type.PictureGarbage);
}

// One emotion set: the names and positions, each picture loaded with its two copies, the first at
// its own size and the second at Numerator / 10.
void ReadEmotions(const TPlay& Play, const TZelXMLTag& Tag, TEmotion (&Set)[kEmotionCount],
                  std::int32_t Numerator) {
    for (int g = 0; g < kEmotionCount; ++g) {
        TEmotion& emotion = Set[g];
        // Attributes count from 1 and the array from 0, so Set[0] takes E1 and PosE1.
        const std::string number = IntToStr(g + 1);
        ReadAttribute(Tag, "E" + number, emotion.Name);
        // An emotion without a name gets no pictures and no copies, though its position is still
        // read below.
        if (!emotion.Name.empty()) {
            emotion.Size = LoadMeasured(Play, emotion.Name);
            emotion.Name75 = std::string(kEmotion75Prefix) + emotion.Name;
            // The ratio 1 / 1 keeps the full size, whatever the 75 in the field's name suggests;
            // only the second copy is scaled by the caller's Numerator.
            emotion.Size75 = MakeScaledCopy(Play, emotion.Name, emotion.Size, emotion.Name75, 1, 1);
            emotion.Name75_2 = std::string(kEmotion75_2Prefix) + emotion.Name;
            emotion.Size75_2 =
                MakeScaledCopy(Play, emotion.Name, emotion.Size, emotion.Name75_2, Numerator, 10);
        }
        ReadAttribute(Tag, "PosE" + number, emotion.Pos);
    }
}

void ReadType(const TPlay& Play, const TZelXMLTag& Element, TPersonType& Type) {
    ReadAttribute(Element, "ID", Type.ID);
    // The ID goes in first as the default, so a type without its own BPic takes its pictures by
    // its ID.
    Type.BPic = Type.ID;
    ReadAttribute(Element, "BPic", Type.BPic);
    Type.PictureName = Type.BPic + std::string(kPictureExtension);
    Type.Size = LoadMeasured(Play, Type.PictureName);

    // The frame counts get their defaults outside the "Anime" block because LoadPersPicture sizes
    // its lists by them for a type without that tag too. The speeds are set only inside the block.
    Type.LengthAnime_U = kLengthAnimeU;
    Type.LengthAnime_R = kLengthAnimeR;
    Type.LengthAnime_D = kLengthAnimeD;
    if (const TZelXMLTag* anime = Element.FindTagDeep("Anime")) {
        ReadAttribute(*anime, "LengthAnime_U", Type.LengthAnime_U);
        ReadAttribute(*anime, "LengthAnime_R", Type.LengthAnime_R);
        ReadAttribute(*anime, "LengthAnime_D", Type.LengthAnime_D);
        Type.Speed = kDefaultSpeed;
        ReadAttribute(*anime, "Speed", Type.Speed);
        Type.SpeedAnimeV = kSpeedAnimeV;
        ReadAttribute(*anime, "SpeedAnimeV", Type.SpeedAnimeV);
        Type.SpeedAnimeH = kSpeedAnimeH;
        ReadAttribute(*anime, "SpeedAnimeH", Type.SpeedAnimeH);
        Type.SpeedAnimeDrag = kSpeedAnimeDrag;
        ReadAttribute(*anime, "SpeedAnimeDrag", Type.SpeedAnimeDrag);
    }

    if (const TZelXMLTag* emotions = Element.FindTagDeep("Emotions"))
        ReadEmotions(Play, *emotions, Type.Emotions, kEmotion75_2Tenths);
    if (const TZelXMLTag* big = Element.FindTagDeep("EmotionsBig")) {
        ReadEmotions(Play, *big, Type.EmotionsBig, kEmotionBig75_2Tenths);
        ReadAttribute(*big, "PosEmotionsHand", Type.PosEmotionsHand);
        ReadAttribute(*big, "NumE", Type.NumEBig);
    }
    if (const TZelXMLTag* bigO = Element.FindTagDeep("EmotionsBig_O")) {
        ReadEmotions(Play, *bigO, Type.EmotionsBig_O, kEmotionBig75_2Tenths);
    } else {
        // A type without its own O set borrows the names and positions of the big set. This has to
        // stay after the "EmotionsBig" block, which fills them; earlier there would be nothing to
        // copy.
        for (int g = 0; g < kEmotionCount; ++g) {
            Type.EmotionsBig_O[g].Name = Type.EmotionsBig[g].Name;
            Type.EmotionsBig_O[g].Pos = Type.EmotionsBig[g].Pos;
        }
    }

    if (const TZelXMLTag* pictures = Element.FindTagDeep("Pictures")) {
        ReadAttribute(*pictures, "Face", Type.Face);
        ForEachPose(Type, [&](std::string_view Name, AnimePictures& Anime) {
            // A pose without a tag passes null here, which leaves that pose unchanged. Only names
            // and timing are stored now; the pictures themselves are loaded by LoadPersPicture.
            LoadAnimePicturesByTag(Anime, pictures->FindTag(Name));
        });
    }

    if (const TZelXMLTag* patient = Element.FindTagDeep("Patient")) {
        Type.IconCount = kDefaultIconCount;
        ReadAttribute(*patient, "IconCount", Type.IconCount);
        Type.HeartCap = kHeartCapWithPatience;
        Type.PatientKoef = kDefaultPatientKoef;
        ReadAttribute(*patient, "PatientKoef", Type.PatientKoef);
    }

    if (const TZelXMLTag* sounds = Element.FindTagDeep("Sounds")) {
        // These stay file names. LoadPersPicture and PlayPersSound cut the extension off when they
        // need the event.
        ReadAttribute(*sounds, "Thanks", Type.Thanks);
        ReadAttribute(*sounds, "Luck", Type.Luck);
        ReadAttribute(*sounds, "Normal", Type.Normal);
        ReadAttribute(*sounds, "Bad", Type.Bad);
        ReadAttribute(*sounds, "MinusHeart", Type.MinusHeart);
        ReadAttribute(*sounds, "StartDrag", Type.StartDrag);
        ReadAttribute(*sounds, "EndDrag", Type.EndDrag);
    }

    // The offsets, the caption and the actions belong to the types with a "Shifts" tag only.
    const TZelXMLTag* shifts = Element.FindTagDeep("Shifts");
    // Anything read below this return is skipped for a type without "Shifts", so a tag that every
    // type may carry has to be read above it.
    if (!shifts) return;
    Type.HeartsShift = kHeartsShift;
    Type.FootPictogramShift = kPictogramShift;
    Type.PictogramShift = kPictogramShift;
    ReadAttribute(*shifts, "DeltaBetweenHeart", Type.DeltaBetweenHeart);
    if (const TZelXMLTag* caption = Element.FindTagDeep("Caption")) Type.Caption = caption->Value();
    if (const TZelXMLTag* actions = Element.FindTagDeep("Actions")) {
        // One entry per child tag, made before the loop so that the k-th action belongs to the
        // k-th tag.
        Type.Actions.assign(static_cast<std::size_t>(actions->TagCount()), TPersonAction{});
        for (int k = 0; k < actions->TagCount(); ++k) {
            TPersonAction& action = Type.Actions[static_cast<std::size_t>(k)];
            ReadAttribute(*actions->GetTag(k), "FileName", action.FileName);
            // The measured size is not kept; the call is made to have the picture loaded.
            LoadMeasured(Play, action.FileName);
            ReadAttribute(*actions->GetTag(k), "TypeDabbo", action.TypeDabbo);
        }
    }
}

// The base of a type's walk and standing pictures: the cleaner's upgrades share the one set of
// cleaner pictures.
std::string PictureBase(const TPersonType& Type) {
    // Only the file names are shared. The frame counts still come from the upgrade's own entry, so
    // they must fit the files of kCleanerTypeID.
    return Type.ID == kCleanerTypeIDO || Type.ID == kCleanerTypeIDOO ? std::string(kCleanerTypeID) : Type.ID;
}

// The frames base + Letter + k + ".png", k = 1..Count, each loaded and measured.
void LoadWalkList(const TPlay& Play, const std::string& Base, std::string_view Letter, std::int32_t Count,
                  std::vector<TWalkFrame>& Frames) {
    // A negative count is raised to 0 first, since converted to an unsigned size it would ask for
    // an enormous list. The loop below then does not run either.
    Frames.assign(static_cast<std::size_t>(std::max(Count, 0)), TWalkFrame{});
    for (std::int32_t k = 1; k <= Count; ++k) {
        TWalkFrame& frame = Frames[static_cast<std::size_t>(k - 1)];
        frame.Picture = Base + std::string(Letter) + IntToStr(k) + std::string(kPictureExtension);
        frame.Size = LoadMeasured(Play, frame.Picture);
    }
}

}  // namespace

void LoadPersons(const TPlay& Play, const std::string& FileName, const std::string& Folder) {
    Guarded(
        [&] {
            TZelParser document;
            const TZelXMLTag* root = OpenDataFile(Play, kLoadPersons, FileName, Folder, document);
            // Returning before the table is touched keeps the types that were there when the file
            // cannot be opened.
            if (!root) return;
            std::vector<TPersonType>& types = Play.Game.Catalogue.PersonTypes;
            // Fresh entries, made in place.
            types.clear();
            // The table gets its full size before any type is read, so the entries do not move
            // while ReadType fills them by reference.
            types.resize(static_cast<std::size_t>(root->TagCount()));
            for (int i = 0; i < root->TagCount(); ++i)
                ReadType(Play, *root->GetTag(i), types[static_cast<std::size_t>(i)]);
            Play.Host.Shell().LoadingProgress(80);
            // Only the first type gets its walk frames, poses and sounds here; the others need
            // their own call of LoadPersPicture.
            LoadPersPicture(Play, 0);
            Play.Host.Shell().LoadingProgress(90);
        },
        [&] { return DataFileLine(Play, kLoadPersons, "", FileName, Folder); });
}

void LoadAnimePicturesByTag(AnimePictures& Anime, const TZelXMLTag* Tag) {
    Guarded(
        [&] {
            if (!Tag) return;
            // The default is written over any earlier value before the attribute is read, so
            // reading a tag again does not keep an old time.
            Anime.ChangeTime = kAnimeChangeTime;
            ReadAttribute(*Tag, "ChangeTime", Anime.ChangeTime);
            ReadAttribute(*Tag, "Shift", Anime.Shift);
            if (const TZelParserAttribute* pictures = Tag->FindAttribute("Pictures")) {
                Anime.Pictures = SplitNames(pictures->Value());
                // Sizes runs parallel to Pictures, entry i measuring picture i. The entries hold
                // empty sizes until LoadAnimePictures measures the pictures.
                Anime.Sizes.assign(Anime.Pictures.size(), TSize{});
            }
        },
        "TGame.LoadAnimePicturesByTag");
}

void LoadAnimePictures(const TPlay& Play, AnimePictures& Anime) {
    Anime.Sizes.resize(Anime.Pictures.size());
    for (std::size_t i = 0; i < Anime.Pictures.size(); ++i)
        Anime.Sizes[i] = LoadMeasured(Play, Anime.Pictures[i]);
}

void LoadPersPicture(const TPlay& Play, std::int32_t Index) {
    Guarded(
        [&] {
            std::vector<TPersonType>& types = Play.Game.Catalogue.PersonTypes;
            if (Index < 0 || Index >= static_cast<std::int32_t>(types.size())) return;
            TPersonType& type = types[static_cast<std::size_t>(Index)];
            IHostDrawing& drawing = Play.Host.Drawing();
            const std::string base = PictureBase(type);

            // The left frames are the right files mirrored: no left file is read.
            const std::size_t count = static_cast<std::size_t>(std::max(type.LengthAnime_R, 0));
            std::vector<TWalkFrame>& right = type.Walk[wdRight];
            std::vector<TWalkFrame>& left = type.Walk[wdLeft];
            // Both lists start afresh, which makes it possible to call this again for the same
            // type without doubling its frames.
            right.assign(count, TWalkFrame{});
            left.assign(count, TWalkFrame{});
            for (std::size_t k = 0; k < count; ++k) {
                const std::string number = IntToStr(static_cast<std::int64_t>(k + 1));
                right[k].Picture = base + "_R" + number + std::string(kPictureExtension);
                left[k].Picture = base + "_L" + number + std::string(kPictureExtension);
                drawing.LoadPicture(right[k].Picture, right[k].Picture);
                // Mirroring changes the surface itself, so it is done only right after the left
                // surface is made. On a surface already mirrored, by an earlier call or by another
                // cleaner type with the same base, a second pass would turn the frame back to the
                // right. The inner check skips a picture that did not load.
                if (!drawing.SurfaceExists(left[k].Picture)) {
                    drawing.LoadPicture(right[k].Picture, left[k].Picture);
                    if (drawing.SurfaceExists(left[k].Picture)) drawing.MirrorSurface(left[k].Picture);
                }
                // The sizes are read even when the left surface already existed, because the lists
                // were emptied above.
                right[k].Size = drawing.SurfaceSize(right[k].Picture);
                left[k].Size = drawing.SurfaceSize(left[k].Picture);
            }
            LoadWalkList(Play, base, "_D", type.LengthAnime_D, type.Walk[wdDown]);
            LoadWalkList(Play, base, "_U", type.LengthAnime_U, type.Walk[wdUp]);

            if (!type.Face.empty()) type.FaceSize = LoadMeasured(Play, type.Face);
            // The standing picture is now named after PictureBase instead of BPic as in ReadType,
            // so a cleaner upgrade changes to the shared cleaner picture.
            type.PictureName = base + std::string(kPictureExtension);
            type.Size = LoadMeasured(Play, type.PictureName);
            ForEachPose(type,
                        [&](std::string_view, AnimePictures& Anime) { LoadAnimePictures(Play, Anime); });

            // Pointers avoid copying the names. An empty name means the type has no such sound,
            // and there is no event to load for it.
            for (const std::string* sound : {&type.Bad, &type.EndDrag, &type.Luck, &type.MinusHeart,
                                             &type.Normal, &type.StartDrag, &type.Thanks})
                if (!sound->empty()) Play.Host.Sound().LoadEvent(SoundEventName(*sound));
        },
        "TGame.LoadPersPicture");
}

std::string SoundEventName(const std::string& File) {
    // Exactly four characters go, whatever they are: "Bell.wav" has 8, keeps 4 and gives "Bell",
    // while "a.flac" would give "a.". The minimum stops the unsigned subtraction from wrapping on
    // short names, so "abc" gives an empty string.
    return File.substr(0, File.size() - std::min<std::size_t>(4, File.size()));
}

void PlayPersSound(const TPlay& Play, const std::string& File) {
    if (!File.empty()) Play.Host.Sound().Event(SoundEventName(File));
}

void ReLoadSurf(const TPlay& Play) {
    Guarded(
        [&] {
            for (const std::string_view name : kReloadedSurfaces)
                Play.Host.Drawing().DeleteSurface(std::string(name));
        },
        "TGame.ReLoadSurf");
}

void StartLevel_LoadSurf(const TPlay& Play) {
    Guarded(
        [&] {
            const TIntegers& bought = Play.Game.Progress.Player.Upgrades;
            // The first bought upgrade wins and ends the search, so the order of kCleaners
            // matters. With 201 and 202 bought, 203 is skipped, the type of 202 is loaded and 201
            // is never looked at. With none bought no cleaner is loaded, but the floor marks still
            // are.
            for (const auto& [zone, cleaner] : kCleaners) {
                if (!IntegersContain(zone, bought)) continue;
                LoadPersPicture(Play, Play.Game.FindPersTypeByName(cleaner));
                break;
            }
            Play.Host.Drawing().LoadPicture(std::string(kFloorMarks), std::string(kFloorMarks));
        },
        "TGame.StartLevel_LoadSurf");
}

void EndLevel_ReLoadSurf(const TPlay&) {}

void ChangeVisibleHearts(const TPlay& Play) {
    Guarded(
        [&] {
            // All five hearts are set on each call, so hidden ones come back when the count is
            // lower again. With 2 gone, hearts 1 to 3 show (2 <= 4, 3, 2) and hearts 4 and 5 hide
            // (2 > 1, 0); from 5 gone on, none shows.
            const std::int32_t gone = Play.Game.Progress.Player.GoneCount;
            for (int k = 1; k <= kUltimateHearts; ++k)
                Play.Host.Widgets().Set("WGame_TFUltimate_LHeart" + IntToStr(k), "Visible",
                                        gone <= kUltimateHearts - k ? "True" : "False");
        },
        "TGame.ChangeVisibleHearts");
}

}  // namespace zel
