// Play windows against the emulator's RTSP server on loopback: H.264 and
// H.265, main and sub streams chosen by the layout, a server restart, bad
// sources, and RTSP authentication held to digest.
#include <QElapsedTimer>
#include <QFrame>
#include <QTimer>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "UiDataController/CLogicModel.h"
#include "aiguitoolkit/CWidgetLayoutMgr.h"
#include "playwindow/CLiveViewControllerPlugin.h"
#include "playwindow/CRtspAuthGuard.h"
#include "playwindow/CStreamDecoder.h"
#include "playwindow/CStreamPlayWindowWithTask.h"
#include "support/DeviceSim.h"
#include "support/PasswordTraps.h"

namespace {

class ModelPlugin final : public CLiveViewControllerPlugin {
public:
    explicit ModelPlugin(UiDataController::CLogicModel& model) : m_model(model) {}
    vantordesk::IElement* GetElement(const std::string& id) override { return m_model.GetElementByID(id); }

private:
    UiDataController::CLogicModel& m_model;
};

bool plays(CStreamPlayWindowWithTask& w, int ms)
{
    return testsupport::waitUntil([&w] { return testsupport::NonBlack(w.CurrentFrame()); }, ms);
}

class RtspStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_rtspPort = testsupport::FreePort();
        s_sim = new testsupport::DeviceSim({"--rtsp-port", QString::number(s_rtspPort)});
        ASSERT_TRUE(s_sim->start());
        auto dev = s_sim->device();
        dev.rtspPort = s_rtspPort;
        // Channel 1 in H.264, channel 2 in H.265, both with main and sub streams.
        dev.channels[0].mainStream = "/ch1/h264/main";
        dev.channels[0].subStream = "/ch1/h264/sub";
        dev.channels[1].mainStream = "/ch2/h265/main";
        dev.channels[1].subStream = "/ch2/h265/sub";
        clientcommonlogical::CConfigMgr::Instance()->SetDevices({dev});
    }
    static void TearDownTestSuite() { delete s_sim; }
    void TearDown() override { EXPECT_EQ(playwindow::CStreamDecoder::LiveDecoders(), 0); }

    static testsupport::DeviceSim* s_sim;
    static int s_rtspPort;
};
testsupport::DeviceSim* RtspStreamTest::s_sim = nullptr;
int RtspStreamTest::s_rtspPort = 0;

TEST_F(RtspStreamTest, DeviceListsTheStreamsOfEachChannel)
{
    std::string answer;
    ASSERT_TRUE(testsupport::dvapi("TEST0001", "GET /DVAPI/System/channels/status\r\n", answer));
    const auto doc = nlohmann::json::parse(answer);
    const auto& streams = doc["channels"][1]["streams"];
    EXPECT_EQ(streams["main"]["width"], 1920);
    EXPECT_EQ(streams["sub"]["height"], 360);
    EXPECT_EQ(streams["sub"]["h265"], "rtsp://127.0.0.1:" + std::to_string(s_rtspPort) + "/ch2/h265/sub");
}

// Sub stream in a grid of four, main stream once maximised, and back; the
// picture never goes black while switching.
TEST_F(RtspStreamTest, LayoutChoosesSubOrMainStreamWithoutBlackFlash)
{
    UiDataController::CLogicModel model(UiDataController::StruResouceOfElementParam(),
        std::make_shared<clientcommonlogical::CGroupManagerDeletage>(), nullptr);
    ModelPlugin plugin(model);
    for (const char* camera : {"TEST0001-CH1", "TEST0001-CH2"}) {
        SCOPED_TRACE(camera);
        QFrame container;
        container.resize(1280, 720);
        QList<QWidget*> windows;
        for (int i = 0; i < 4; ++i) {
            auto* w = new CStreamPlayWindowWithTask(i, &container);
            w->SetLiveViewControllerPlugin(&plugin);
            windows.append(w);
        }
        aiguitoolkit::CWidgetLayoutMgr layout;
        layout.Init(QString(), windows, &container, 2);
        container.show();
        auto& w = *static_cast<CStreamPlayWindowWithTask*>(windows[0]);
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(w.StartPreview(camera, 100, 0, 0));
        EXPECT_TRUE(plays(w, 3000));
        EXPECT_LT(t.elapsed(), 3000) << "first frame";
        EXPECT_TRUE(w.PlayingUrl().endsWith(QLatin1String("/sub"))) << w.PlayingUrl().toStdString();

        int blackTicks = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] { blackTicks += w.HasFrame() ? 0 : 1; });
        watch.start(5);
        for (const char* profile : {"/main", "/sub"}) {
            if (QLatin1String(profile) == QLatin1String("/main"))
                layout.MaximizeWindow(&w);
            else
                layout.RestoreNormal();
            EXPECT_TRUE(testsupport::waitUntil([&] { return w.PlayingUrl().endsWith(QLatin1String(profile)); }, 5000))
                << profile;
            EXPECT_TRUE(plays(w, 2000));
        }
        EXPECT_EQ(blackTicks, 0);
        EXPECT_FALSE(w.PlayingUrl().contains(QLatin1String(testsupport::DeviceSim::kPassword)));
        w.StopPreview();
    }
}

TEST_F(RtspStreamTest, ServerRestartIsReconnectedByItself)
{
    CStreamPlayWindowWithTask w(0);
    w.resize(640, 360);
    w.show();
    ASSERT_TRUE(w.StartPreviewUrl(QStringLiteral("rtsp://admin:%1@127.0.0.1:%2/ch3/h264/sub")
                                      .arg(QLatin1String(testsupport::DeviceSim::kPassword))
                                      .arg(s_rtspPort),
        "cam-restart"));
    ASSERT_TRUE(plays(w, 3000));
    EXPECT_FALSE(w.PlayingUrl().contains(QLatin1String(testsupport::DeviceSim::kPassword)));
    const int port = s_sim->port();
    s_sim->stop();
    EXPECT_TRUE(testsupport::waitUntil([&w] { return w.MessageText().contains(QLatin1String("Retrying")); }, 8000));
    ASSERT_TRUE(s_sim->start(port));
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(plays(w, 10000));
    EXPECT_LT(t.elapsed(), 10000);
    w.StopPreview();
}

TEST_F(RtspStreamTest, StallShowsNoSignalAndResumes)
{
    CStreamPlayWindowWithTask w(0);
    w.resize(640, 360);
    w.show();
    ASSERT_TRUE(w.StartPreviewUrl(QStringLiteral("rtsp://admin:%1@127.0.0.1:%2/ch4/h265/sub")
                                      .arg(QLatin1String(testsupport::DeviceSim::kPassword))
                                      .arg(s_rtspPort),
        "cam-stall"));
    ASSERT_TRUE(plays(w, 3000));
    s_sim->freeze(true);
    EXPECT_TRUE(testsupport::waitUntil([&w] { return w.MessageText() == QLatin1String("No signal"); }, 4000))
        << w.MessageText().toStdString();
    EXPECT_TRUE(w.HasFrame());  // the last picture stays while waiting
    s_sim->freeze(false);
    const uint64_t before = w.DecodedFrames();
    EXPECT_TRUE(testsupport::waitUntil([&] { return w.MessageText().isEmpty() && w.DecodedFrames() > before + 10; }, 10000))
        << w.MessageText().toStdString();
    w.StopPreview();
}

// Each shows its state, keeps the GUI turning and never sends the password in clear.
TEST_F(RtspStreamTest, BadSourcesShowTheirState)
{
    testsupport::ListeningSocket silent;
    testsupport::BasicAskingDevice basicAsker(true);
    const QString pw = QLatin1String(testsupport::DeviceSim::kPassword);
    const struct {
        const char* name;
        QString url;
        const char* shown;
        int timeoutMs;
    } rows[] = {
        {"refused", QStringLiteral("rtsp://127.0.0.1:%1/ch1/h264/sub").arg(testsupport::FreePort()), "Retrying", 4000},
        {"never answers", QStringLiteral("rtsp://127.0.0.1:%1/ch1/h264/sub").arg(silent.port()), "Retrying", 10000},
        {"no such stream", QStringLiteral("rtsp://admin:%1@127.0.0.1:%2/ch9/h264/sub").arg(pw).arg(s_rtspPort),
            "Retrying", 5000},
        {"wrong password", QStringLiteral("rtsp://admin:nope@127.0.0.1:%1/ch1/h264/sub").arg(s_rtspPort), "Retrying",
            5000},
        {"asks for Basic", QStringLiteral("rtsp://admin:%1@127.0.0.1:%2/ch1/h264/sub").arg(pw).arg(basicAsker.port()),
            "Password not sent", 5000},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CStreamPlayWindowWithTask w(0);
        w.resize(320, 180);
        w.show();
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&ticks] { ++ticks; });
        ticker.start(20);
        ASSERT_TRUE(w.StartPreviewUrl(r.url, "cam-bad"));
        EXPECT_TRUE(testsupport::waitUntil([&] { return w.MessageText().contains(QLatin1String(r.shown)); }, r.timeoutMs))
            << w.MessageText().toStdString();
        testsupport::pump(400);
        EXPECT_GT(ticks, 10);  // the event loop kept turning all along
        EXPECT_FALSE(w.HasFrame());
        QElapsedTimer t;
        t.start();
        w.StopPreview();
        EXPECT_LT(t.elapsed(), 1500);
    }
    const QByteArray got = basicAsker.received();
    EXPECT_TRUE(got.contains("DESCRIBE") || got.contains("OPTIONS")) << got.constData();
    EXPECT_FALSE(got.contains("Authorization")) << got.constData();
    EXPECT_FALSE(testsupport::ContainsPassword(got, "admin", testsupport::DeviceSim::kPassword));
}

TEST(RtspAuthGuard, BasicChallengesAreRemoved)
{
    const struct {
        const char* head;
        const char* out;
        bool refused;
    } rows[] = {
        {"RTSP/1.0 401 Unauthorized\r\nCSeq: 2\r\nWWW-Authenticate: Basic realm=\"c\"\r\n\r\n",
            "RTSP/1.0 401 Unauthorized\r\nCSeq: 2\r\n\r\n", true},
        {"RTSP/1.0 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"c\", nonce=\"n\"\r\n"
         "www-authenticate: basic realm=\"c\"\r\n\r\n",
            "RTSP/1.0 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"c\", nonce=\"n\"\r\n\r\n", false},
        {"RTSP/1.0 200 OK\r\nCSeq: 3\r\nContent-Length: 10\r\n\r\n", "RTSP/1.0 200 OK\r\nCSeq: 3\r\nContent-Length: 10\r\n\r\n",
            false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.head);
        bool refused = false;
        EXPECT_EQ(playwindow::CRtspAuthGuard::FilterAnswerHead(r.head, refused), QByteArray(r.out));
        EXPECT_EQ(refused, r.refused);
    }
}

} // namespace
