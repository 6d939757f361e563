#include <QGuiApplication>
#include <QScreen>

#include "gui/EnvelopeView.h"
#include "gui/ListWindow.h"
#include "gui/WindowFixture.h"

namespace {

// The windows the viewer opens go beside it when the screen has room. The
// usual headless screen has none, so ctest runs these again on a wide one
// (gui-tests-wide-screen); on a narrow screen they have nothing to show.
class WideScreen : public WindowTest {
protected:
    void SetUp() override
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        if (screen.width() < 1600) {
            // The wide run must not pass by skipping.
            if (qEnvironmentVariableIsSet("TONALYX_WIDE_SCREEN")) FAIL() << "the wide screen was not set up";
            GTEST_SKIP() << "needs a screen at least 1600 pixels wide; this one is " << screen.width();
        }
        WindowTest::SetUp();
    }
};

TEST_F(WideScreen, TheEnvelopesAndTheListOpenBesideTheViewerNotOverIt)
{
    Open("btnSyBa", Write("b.snd", SoundFile(SoundFileKind::SynthWorksBank).Tone(1, ToneBytes().Name("Brass 1   "))));
    Viewer().move(100, 100);
    Click("btnEnvelopes");
    auto* envelopes = Find<EnvelopeView>("EnvelopeView");
    ASSERT_TRUE(envelopes->isVisible());
    EXPECT_FALSE(envelopes->frameGeometry().intersects(Viewer().frameGeometry()))
        << "envelopes at " << envelopes->frameGeometry().x() << "," << envelopes->frameGeometry().y();

    Click("btnShowList");
    ASSERT_TRUE(List().isVisible());
    EXPECT_FALSE(List().frameGeometry().intersects(Viewer().frameGeometry()));
}

}  // namespace
