/*
 * Shows a payment as a flying picture of its amount, in two halves joined by the entries in
 * Floor.MoneyEffects. CreateMoneyEffect composes the picture from digit pictures, starts a
 * particle instance and records both names in a new entry. DrawMoneyEffect later looks up each
 * active entry's instance and draws the picture at its first particle. Finished entries stay in
 * the list, merely inactive, so an entry's index keeps naming its picture.
 */
#include "game/play/GameMoneyEffect.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/ZelBaseClasses.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "game/play/Game.h"
#include "game/play/GameHost.h"
#include "game/play/GameLevelStartParts.h"
#include "game/play/GameMoney.h"
#include "render/ZelInterfaces.h"

namespace zel {

namespace {

const std::string kCoins(kCoinsList);

// The plus stands this far after the amount's digits; the second dollar sign this far after the
// plus's left edge plus its width.
constexpr std::int32_t kPlusGap = 10;
// Covers the 10 pixels before the plus as well, which leaves 10 after it.
constexpr std::int32_t kBonusGap = 20;
// Instances "efMoney" + k tried at most.
constexpr std::int32_t kMoneyInstanceTries = 1001;

// Index selects both the size in the table and the picture from DigitPicture, so the two must use
// the same numbering.
struct TPiece {
    std::int32_t Index = 0;  // digit or sign
    std::int32_t X = 0;
};

// The digits of Value's decimal text, laid out from X on; X moves past them.
void LayDigits(std::vector<TPiece>& Pieces, std::int32_t Value, const TSize* Sizes, std::int32_t& X) {
    for (const char c : IntToStr(Value)) {
        // A minus sign is passed over, so a negative value shows only its digits.
        if (c < '0' || c > '9') continue;
        const std::int32_t digit = c - '0';
        Pieces.push_back({digit, X});
        X += Sizes[digit].Width;
    }
}

}  // namespace

void CreateMoneyEffect(const TPlay& Play, std::int32_t Amount, std::int32_t Bonus, bool Vip, TPoint Point) {
    Guarded(
        [&] {
            TGame& game = Play.Game;
            IHostDrawing& drawing = Play.Host.Drawing();
            IHostEffects& effects = Play.Host.Effects();
            std::vector<TMoneyEffect>& entries = game.Floor.MoneyEffects;
            entries.emplace_back();
            const std::size_t n = entries.size() - 1;
            // The third entry draws into "Money2". A surface of that name may be left over, and is
            // deleted because the new one can differ in size.
            const std::string picture = "Money" + UIntToStr(n);
            if (drawing.SurfaceExists(picture)) drawing.DeleteSurface(picture);
            const TSize* sizes = Vip ? game.Day.VipDigitSizes : game.Day.DigitSizes;
            // Pieces are only measured and placed at first, because the surface can be created
            // only once the total width is known.
            std::vector<TPiece> pieces{{kDigitDollar, 0}};
            std::int32_t x = sizes[kDigitDollar].Width;
            LayDigits(pieces, Amount, sizes, x);
            if (Bonus >= 1) {
                // With a dollar 12 wide, digits 10 and a plus 14, an amount of 25 ends at 32. The
                // plus goes to 42 and the second dollar to 66; a bonus of 5 then starts at 78 and
                // the picture is 88 wide.
                pieces.push_back({kDigitPlus, x + kPlusGap});
                x += sizes[kDigitPlus].Width + kBonusGap;
                pieces.push_back({kDigitDollar, x});
                x += sizes[kDigitDollar].Width;
                LayDigits(pieces, Bonus, sizes, x);
            }
            const TSize size{x, sizes[0].Height};
            // Size tables still at zero end up here, before a surface without area is created.
            if (size.Width <= 0 || size.Height <= 0) throw EZelError("no money digit pictures");
            drawing.CreateSurface(picture, size);
            for (const TPiece& piece : pieces) {
                const TSize& piecesize = sizes[piece.Index];
                drawing.CopyWithAlpha(DigitPicture(piece.Index, Vip), picture,
                                      TRect{0, 0, piecesize.Width, piecesize.Height}, TPoint{piece.X, 0});
            }
            // The instance number is separate from the entry's index, as instances finish and free
            // their names while entries remain.
            std::int32_t k = 0;
            while (k + 1 < kMoneyInstanceTries && effects.Present(kCoins, "efMoney" + IntToStr(k))) ++k;
            TMoneyEffect& entry = entries[n];
            entry.EffectName = "efMoney" + IntToStr(k);
            entry.Active = 1;
            entry.Amount = Amount;
            entry.Bonus = Bonus;
            entry.PictureName = picture;
            entry.PictureWidth = size.Width;
            entry.PictureHeight = size.Height;
            effects.Add(kCoins, entry.EffectName, "efCustomerMoney.xml", Play.Host.Time().FrameTick(), Point);
            effects.SetSystemResource(kCoins, entry.EffectName, 0, "OneByte");
        },
        [&] { return "TGame.CreateMoneyEffect (" + IntToStr(Amount) + ", " + IntToStr(Bonus) + ")"; });
}

void DrawMoneyEffect(const TPlay& Play, const std::string& Surface) {
    Guarded(
        [&] {
            IHostEffects& effects = Play.Host.Effects();
            for (TMoneyEffect& entry : Play.Game.Floor.MoneyEffects) {
                if (!entry.Active) continue;
                // The instance has left the list, so the entry is retired and skipped from the
                // next draw on.
                if (!effects.Present(kCoins, entry.EffectName)) {
                    entry.Active = 0;
                    continue;
                }
                const std::optional<TParticleSpot> spot = effects.FirstParticle(kCoins, entry.EffectName);
                // An instance that has no particle at the moment is still running, so the entry
                // stays active.
                if (!spot) continue;
                // Clamped before the cast, since a value outside the byte range would wrap round.
                // An alpha of 0.5 becomes 128.
                const auto alpha =
                    static_cast<std::uint8_t>(std::clamp(RoundToInt32(spot->Alpha * 255), 0, 255));
                Play.Host.Drawing().Graphic().DrawPictureWithAlpha(
                    entry.PictureName, Surface, RoundToInt32(spot->X), RoundToInt32(spot->Y), alpha, 0, 0);
            }
        },
        [&] { return "TGame.DrawMoneyEffect (" + Surface + ")"; });
}

}  // namespace zel
