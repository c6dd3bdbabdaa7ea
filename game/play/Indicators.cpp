// The indicators over the shop floor and the title strip.
#include "game/play/Indicators.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/SFunctions.h"
#include "core/ZelGuard.h"
#include "core/ZelNumbers.h"
#include "core/ZelRandom.h"
#include "game/play/Game.h"
#include "game/play/GameDrawShared.h"
#include "game/play/GameHost.h"
#include "game/play/GameTicks.h"
#include "game/play/GameWorkers.h"
#include "render/ZelInterfaces.h"

namespace zel {

namespace {

// The tint of a lit piece of the strip.
constexpr std::uint8_t kLitPiece = 150;
// Also the number in the last picture's name, so a change here needs a matching ClockN.png.
constexpr std::int32_t kClockPictures = 12;
// The clock moves one picture per this many per cent of the day.
constexpr double kClockStepPercent = 8.3;
const std::string kClockLabel = "WGame_TFStandart_LClock";
// The package panel's hearts are taken as this size.
constexpr std::int32_t kPanelHeart = 24;
constexpr std::int32_t kPanelHearts = 5;

// The defaults draw the whole picture opaque and without a highlight. Strength is how strongly the
// white tint is laid on, and Part, when given, limits the drawing to that rectangle of the
// picture.
void DrawPicture(const TPlay& Play, const std::string& Picture, TPoint At, const std::string& Surface,
                 std::uint8_t Alpha = kOpaque, std::uint8_t Strength = 0, const TRect* Part = nullptr) {
    Play.Host.Drawing().Graphic().Draw(Picture, At.X, At.Y, Surface, Alpha, Part, kWhite, Strength);
}

}  // namespace

void DrawProgress(const TPlay& Play) {
    Guarded(
        [&] {
            const TGame& game = Play.Game;
            const TGameState state = game.Shell.GameState;
            // The clock is left as it stands in these states and in the ultimate mode, whose end
            // CheckEndLevel does not take from the day's time either.
            if (state == TGameState::MiniGame || state == TGameState::MenuBonus ||
                game.Shell.PrevGameState == TGameState::MiniGame || game.Progress.UltimateMode)
                return;
            // A level without a day's length has no clock to move.
            const std::int32_t levelTime = game.Run.Level.LevelTime;
            // This also keeps the division below from dividing by zero.
            if (levelTime <= 0) return;
            // TimeLeft is in ms and LevelTime in seconds, hence the factor 1000. A day of 120 s
            // with 30000 ms left gives 100 - 25 = 75 per cent elapsed.
            const double elapsed = 100.0 - static_cast<double>(game.Timers.TimeLeft) /
                                               (static_cast<double>(levelTime) * 1000.0) * 100.0;
            // 75 per cent gives 75 / 8.3 = 9.04, so Clock9.png. The start of the day rounds to 0
            // and is raised to 1, as there is no picture 0.
            std::int32_t n = RoundToInt32(elapsed / kClockStepPercent);
            if (n < 1) n = 1;
            if (n > kClockPictures) n = kClockPictures;
            // Rounding reaches 12 a little before the day is over (99 / 8.3 = 11.9), so picture 11
            // is held until CheckEndLevel has set ShopClosed.
            if (n == kClockPictures && !game.Timers.ShopClosed) n = kClockPictures - 1;
            const std::string picture = "Clock" + IntToStr(n) + ".png";
            IHostWidgets& widgets = Play.Host.Widgets();
            // The widget is written only when the picture changes. All three properties get the
            // same name, so that the clock looks alike under the mouse and when pressed.
            if (widgets.Get(kClockLabel, "Picture").ToText() == picture) return;
            for (const char* property : {"Picture", "MouseOverPicture", "MouseDownPicture"})
                widgets.Set(kClockLabel, property, picture);
        },
        "TGame.DrawProgress (MemorySurface)");
}

void DrawDiscount(const TPlay& Play, const std::string& Surface) {
    Guarded(
        [&] {
            const TGame& game = Play.Game;
            const TGameState state = game.Shell.GameState;
            if (state == TGameState::MenuBonus || state == TGameState::MiniGame) return;
            IHostWidgets& widgets = Play.Host.Widgets();
            // Nothing is drawn or changed here unless the game window is among the modal ones.
            // Whether it is also the top one is tested later, for the highlight only.
            if (!widgets.IsModal("WGame")) return;
            widgets.Set("WGame_TFStandart_LDiscountHint", "Visible", "False");
            widgets.Set("WGame_TFStandart_LDiscountHintArrow", "Visible", "False");
            const TTick now = Play.Host.Time().FrameTick();
            IHostEffects& effects = Play.Host.Effects();
            // Coupons still flying to the stack are not in it yet.
            std::int32_t flying = 0;
            // The flying coupons are found by their effect instances, named "efDiscountAdd.xml0"
            // to "efDiscountAdd.xml10". One counts as flying until 1500 ms after its start, so a
            // change of those names or of the flight's length must be matched here.
            for (std::int32_t k = 0; k <= 10; ++k) {
                const std::optional<TTick> start =
                    effects.InstanceStart(kCoinsList, "efDiscountAdd.xml" + IntToStr(k));
                if (start && TickDiff(now, *start) <= 1500) ++flying;
            }
            std::int32_t needy = 0;
            for (const tPerson& person : game.People.Persons) {
                // Only customers on graph 1 who are not done can need a coupon. The type index is
                // checked against the catalogue before HeartCap is asked about the person.
                if (person.Graph != 1 || person.Done || person.TypeIndex < 0 ||
                    person.TypeIndex >= static_cast<std::int32_t>(game.Catalogue.PersonTypes.size()))
                    continue;
                if (person.Hearts < HeartCap(game, person)) ++needy;
            }
            const std::int32_t coupons = game.Progress.Player.Discount;
            const TRect& area = game.Day.CouponArea;
            const std::string hint = "efDiscountHint.xml";
            // The hint is added only while absent, since otherwise each drawing would start
            // another one. It is placed by the end of the stack: three coupons put it at Left +
            // 80, Top + 51.
            if (needy > 0 && coupons > 0 && coupons - flying > 0 && state == TGameState::GamePlay &&
                !effects.Present(kCoinsList, hint))
                effects.Add(kCoinsList, hint, hint, AddTicks(now, 100),
                            TPoint{area.Left + coupons * 20 + 20, area.Top + coupons * 2 + 45});
            // The hint goes when nobody needs a coupon or when every coupon is still flying. The
            // second test also covers an empty hand, where both numbers are 0.
            if (needy == 0 || coupons == flying) effects.Delete(kCoinsList, hint);
            const TPoint mouse = Play.Host.Shell().MousePos();
            const std::int32_t step = game.Tutorial.TutorialStep;
            // The stack reacts to the mouse only in normal play, with a needy customer, no
            // customer being dragged and no other window on top. Tutorial steps 203 and 204 switch
            // it off.
            const bool lit = state == TGameState::GamePlay && PointInRect(area, mouse) && step != 203 &&
                             step != 204 && game.Carrying.DragPers1 == -1 && needy > 0 &&
                             widgets.TopModal() == "WGame";
            if (lit) Play.Host.Shell().SetCursor("CursorMove.png", TPoint{0, 0});
            // Each coupon lies 20 px to the right of the one before and 2 px lower, the first at
            // Left + 2, Top + 2. The highlight goes to number coupons, which the loop reaches only
            // when none is flying: with three in hand and one flying it ends at 2 and no coupon is
            // lit.
            for (std::int32_t j = 1; j <= coupons - flying; ++j)
                DrawPicture(Play, "Shop_Discount5%Stock.png", {area.Left + j * 20 - 18, area.Top + j * 2},
                            Surface, kOpaque, lit && j == coupons ? kHighlight : 0);
        },
        [&] { return "TGame.DrawDiscount (" + Surface + ")"; });
}

void DrawPakets(const TPlay& Play, const std::string& Surface) {
    Guarded(
        [&] {
            const TGameProgress& progress = Play.Game.Progress;
            const TRect& panel = progress.PaketPanel;
            const std::int32_t count = progress.PaketCount;
            // Centres the row in the panel's height: a panel from 500 to 540 gives 500 + 20 - 12 =
            // 508.
            const std::int32_t y = panel.Top + (panel.Bottom - panel.Top) / 2 - kPanelHeart / 2;
            // The shaded packages are at the right end: with 5 packages and 2 shaded, the first
            // three use Paket.png and the last two PaketShadow.png.
            for (std::int32_t i = 1; i <= count; ++i)
                DrawPicture(Play, i <= count - progress.PaketsShaded ? "Paket.png" : "PaketShadow.png",
                            {panel.Left + (i - 1) * progress.PaketStep, y}, Surface);
            // The package row is drawn without a queue too, but the hearts need a customer at its
            // head, and front() must not be called on an empty queue.
            if (progress.VipQueue.empty()) return;
            const TVipQueueItem& head = progress.VipQueue.front();
            // The head of the queue has no hearts until the frame after its arrival tick.
            if (!(head.Arrival < Play.Host.Time().FrameTick())) return;
            const std::int32_t hearts = progress.VipHearts;
            const std::int32_t y0 = head.Pos.Y + head.Size.Height - kPanelHeart;
            for (std::int32_t j = 1; j <= kPanelHearts; ++j) {
                // The hearts are 24 px wide but only 10 px apart, so they overlap. The row starts
                // 30 px left of the middle of the customer's box and ends 34 px right of it.
                const std::int32_t x = head.Pos.X + head.Size.Width / 2 + (j - 1) * 10 - 30;
                // With 3 hearts, numbers 1 and 2 are full, number 3 is empty with a part filled
                // over it, and 4 and 5 stay empty.
                if (j < hearts) {
                    DrawPicture(Play, kHeartFull, {x, y0}, Surface);
                    continue;
                }
                DrawPicture(Play, kHeartEmpty, {x + 1, y0 + 1}, Surface);
                if (j > hearts) continue;
                // The rows cut off the top of the full heart. A patience of 7 gives 24 - 16.8 =
                // 7.2, so 7 rows are cut and the lower 17 drawn; 10 cuts nothing and 0 cuts all
                // 24.
                const std::int32_t cut =
                    RoundToInt32(kPanelHeart - progress.VipPatience * kPanelHeart / 10.0);
                const TRect part{0, cut, kPanelHeart, kPanelHeart};
                // Drawn lower by the same number of rows as were cut, so that the filled part
                // stays in place over the empty heart.
                DrawPicture(Play, kHeartFull, {x, y0 + cut}, Surface, kOpaque, 0, &part);
            }
        },
        [&] { return "TGame.DrawPakets(" + Surface + ")"; });
}

void DrawAddPicture(const TPlay& Play, const std::string& Surface) {
    Guarded(
        [&] {
            const TTick now = Play.Host.Time().FrameTick();
            // A picture that ends at 2000 and another that begins at 2000 are not shown together
            // at that tick. Pictures past their time are skipped here but stay in the list.
            for (const TAddPicture& picture : Play.Game.Progress.AddPictures)
                if (picture.From <= now && now < picture.To)
                    DrawPicture(Play, picture.Picture, picture.Pos, Surface);
        },
        [&] { return "TGame.DrawAddPicture (" + Surface + ")"; });
}

void GenerateTitleEff(const TPlay& Play) {
    Guarded(
        [&] {
            TGameShell& shell = Play.Game.Shell;
            // Starts from ten fresh pieces and zero length, so a second call builds the strip anew
            // instead of adding to it.
            shell.TitleClothes.assign(kTitleStripPieces, TTitleClothes{});
            shell.TitleStripLength = 0;
            std::int32_t s = 0;
            IHostDrawing& drawing = Play.Host.Drawing();
            for (std::int32_t n = 1; n <= kTitleStripPieces; ++n) {
                const std::string picture = "TitleClothes_" + IntToStr(n) + ".png";
                const std::string idea = "Idia_" + IntToStr(n) + ".png";
                // The picture has to be loaded before SurfaceSize is asked for its measures, on
                // which the whole layout rests.
                drawing.LoadPicture(picture, picture);
                drawing.LoadPicture(idea, idea);
                const TSize size = drawing.SurfaceSize(picture);
                TTitleClothes& piece = shell.TitleClothes[static_cast<std::size_t>(n - 1)];
                piece.Picture = picture;
                piece.Width = size.Width;
                piece.Height = size.Height;
                piece.X = s;
                // Y counts from the top of the strip's box, and the drawing adds kTitleStripTop
                // again. A piece 80 px high gets 600 - 500 - 80 = 20 and is drawn from 520 down to
                // 600.
                piece.Y = 600 - kTitleStripTop - size.Height;
                piece.Alpha = kOpaque;
                piece.Visible = 1;
                s += size.Width + 10;
                // The length includes the gap after the last piece, so a piece that wraps around
                // keeps 10 px from its neighbour. Ten pieces 50 px wide give 600.
                shell.TitleStripLength += size.Width + 10;
            }
            // One is added because the pieces are numbered from 1, as in their picture names.
            shell.TitleBonusItem = RandomInt(kTitleStripPieces) + 1;
            const TTick now = Play.Host.Time().FrameTick();
            Play.Game.Choice.CarouselStart = now;
            shell.TitleStripTick = now;
        },
        "TGame.GenerateTitleEff");
}

void DrawTitleClothes(const TPlay& Play, const std::string& Surface) {
    Guarded(
        [&] {
            TGameShell& shell = Play.Game.Shell;
            std::vector<TTitleClothes>& pieces = shell.TitleClothes;
            const std::int32_t length = shell.TitleStripLength;
            const TTick now = Play.Host.Time().FrameTick();
            // 95 ms give 3 pixels. Below 30 ms the step is 0 and the tick is left alone, so that
            // short frames add up instead of never moving the strip.
            const std::int32_t step = TickDiff(now, shell.TitleStripTick) / kTitleStripStepMs;
            if (step != 0) {
                // After a long pause a piece may have to wrap more than once, hence the inner
                // loop. The test of the length keeps that loop from running forever on a strip of
                // no length.
                for (TTitleClothes& piece : pieces) {
                    piece.X -= step;
                    while (piece.X < 0 && length > 0) piece.X += length;
                }
                shell.TitleStripTick = now;
            }
            const std::int32_t count = static_cast<std::int32_t>(pieces.size());
            std::int32_t b = 0;
            // Finds the leftmost piece, the one that fades out. Wrapping changes which one it is,
            // so it is looked up at each drawing.
            for (std::int32_t i = 0, least = 800; i < count; ++i)
                if (pieces[static_cast<std::size_t>(i)].X < least) {
                    least = pieces[static_cast<std::size_t>(i)].X;
                    b = i;
                }
            const TPoint mouse = Play.Host.Shell().MousePos();
            for (std::int32_t i = 0; i < count; ++i) {
                TTitleClothes& piece = pieces[static_cast<std::size_t>(i)];
                if (piece.X > kTitleStripVisible || !piece.Visible) continue;
                std::int32_t alpha = kOpaque;
                if (i == b) {
                    // The piece leaving on the left fades over the room of the piece before it.
                    b = i == 0 ? count - 1 : i - 1;
                    // The piece before it has just wrapped to the right, so X runs down from about
                    // that piece's width plus the gap to 0. With a width of 90 and X at 40, the
                    // alpha is 40 * 255 / 100 = 102.
                    alpha = RoundToInt32(piece.X * 255.0 / (pieces[static_cast<std::size_t>(b)].Width + 10));
                } else if (piece.X + piece.Width > kTitleStripVisible) {
                    // The same fade at the right edge, over the piece's own width and gap: 90 px
                    // wide at X 330 gives 40 * 255 / 100 = 102, and at X 370 it is 0.
                    alpha = RoundToInt32((kTitleStripVisible - piece.X) * 255.0 / (piece.Width + 10));
                }
                piece.Alpha = static_cast<std::uint8_t>(alpha & 0xFF);
                // From here on the position is in screen coordinates, as the mouse position is, so
                // the two can be compared.
                const TPoint at{piece.X + kTitleStripLeft, piece.Y + kTitleStripTop};
                const TRect rect{at.X, at.Y, at.X + piece.Width, at.Y + piece.Height};
                // A fading piece does not light up, as its alpha differs from kOpaque.
                const bool lit = shell.TitleBonusReady && piece.Alpha == kOpaque && PointInRect(rect, mouse);
                DrawPicture(Play, piece.Picture, at, Surface, piece.Alpha, lit ? kLitPiece : 0);
            }
        },
        [&] { return "TGame.DrawTitleClothes(" + Surface + ")"; });
}

}  // namespace zel
