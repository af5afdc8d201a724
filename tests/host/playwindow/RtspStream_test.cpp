// Play windows against the emulator's RTSP server on loopback (through the
// guard, with digest): H.264 and H.265, main and sub streams chosen by the
// layout, a server restart, bad sources. The emulator's RTSP faults (key
// frames withheld, the picture size switched, packets lost) stand for
// cameras that misbehave. Then the RTSP answer reader and the digest answers
// on their own.
#include <QElapsedTimer>
#include <QFrame>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>
#include <nlohmann/json.hpp>

#include "UiDataController/CLogicModel.h"
#include "aiguitoolkit/CWidgetLayoutMgr.h"
#include "playwindow/CLiveViewControllerPlugin.h"
#include "playwindow/CKeyFrameGate.h"
#include "playwindow/CRtspAnswer.h"
#include "playwindow/CRtspDigest.h"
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

// Pictures keep coming, with no message over them (an emulator built for the
// thread sanitizer on a busy machine sends only a few a second).
bool playsOn(CStreamPlayWindowWithTask& w, int ms)
{
    const uint64_t before = w.DecodedFrames();
    return testsupport::waitUntil([&] { return w.MessageText().isEmpty() && w.DecodedFrames() > before + 10; }, ms);
}

QString rtspUrl(const char* path, int port)
{
    return QStringLiteral("rtsp://admin:%1@127.0.0.1:%2%3")
        .arg(QLatin1String(testsupport::DeviceSim::kPassword))
        .arg(port)
        .arg(QLatin1String(path));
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
        // The same camera once more, its media over UDP.
        auto udp = s_sim->device("TEST0002");
        udp.rtspPort = s_rtspPort;
        udp.rtspOverUdp = true;
        udp.channels[0].subStream = "/ch3/h264/sub";
        udp.channels[1].subStream = "/ch4/h265/sub";
        clientcommonlogical::CConfigMgr::Instance()->SetDevices({dev, udp});
    }
    static void TearDownTestSuite() { delete s_sim; }
    void TearDown() override
    {
        s_sim->control("DELETE", "/control/rtsp");
        EXPECT_EQ(playwindow::CStreamDecoder::LiveDecoders(), 0);
    }

    static int rtspConnections()
    {
        return nlohmann::json::parse(s_sim->control("GET", "/control/stats").toStdString()).value("rtspConnections", -1);
    }
    static void rtspFault(const nlohmann::json& fault)
    {
        ASSERT_TRUE(s_sim->control("POST", "/control/rtsp", QByteArray::fromStdString(fault.dump())).contains("true"));
    }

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
            // The switch waits for the new stream's first picture; an emulator
            // built for the sanitizers takes seconds to draw its first 1080p one.
            EXPECT_TRUE(testsupport::waitUntil([&] { return w.PlayingUrl().endsWith(QLatin1String(profile)); }, 12000))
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
        int maxConnections;  // to the emulator while the row runs; -1: not the emulator, or retried on purpose
    } rows[] = {
        {"refused", QStringLiteral("rtsp://127.0.0.1:%1/ch1/h264/sub").arg(testsupport::FreePort()), "Retrying", 4000,
            -1},
        {"never answers", QStringLiteral("rtsp://127.0.0.1:%1/ch1/h264/sub").arg(silent.port()), "Retrying", 10000, -1},
        {"no such stream", QStringLiteral("rtsp://admin:%1@127.0.0.1:%2/ch9/h264/sub").arg(pw).arg(s_rtspPort),
            "Retrying", 5000, -1},
        {"wrong password", QStringLiteral("rtsp://admin:nope@127.0.0.1:%1/ch1/h264/sub").arg(s_rtspPort), "Retrying",
            5000, -1},
        {"asks for Basic", QStringLiteral("rtsp://admin:%1@127.0.0.1:%2/ch1/h264/sub").arg(pw).arg(basicAsker.port()),
            "Password not sent", 5000, -1},
        // Sound alone: said at once, and not asked again and again.
        {"audio only", rtspUrl("/ch1/audio", s_rtspPort), "has no video", 5000, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const int connectionsBefore = rtspConnections();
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
        testsupport::pump(r.maxConnections < 0 ? 400 : 3000);
        EXPECT_GT(ticks, 10);  // the event loop kept turning all along
        EXPECT_FALSE(w.HasFrame());
        if (r.maxConnections >= 0) {
            EXPECT_TRUE(w.MessageText().contains(QLatin1String(r.shown))) << w.MessageText().toStdString();
            EXPECT_LE(rtspConnections() - connectionsBefore, r.maxConnections);
        }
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

// A camera whose key frames stop, from the start or while it plays: the
// window says it waits for one, keeps the last good picture and shows none
// built on the missing one, stays connected, and plays on when they return.
TEST_F(RtspStreamTest, KeyFramesWithheldAreWaitedForAndRecovered)
{
    const struct {
        const char* path;
        bool fromStart;
    } rows[] = {
        {"/ch1/h264/sub", true},
        {"/ch2/h265/sub", true},
        {"/ch3/h264/sub", false},
        {"/ch4/h265/sub", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.path) + (r.fromStart ? " from the start" : " while playing"));
        CStreamPlayWindowWithTask w(0);
        w.resize(640, 360);
        w.show();
        const nlohmann::json fault{{"path", r.path}, {"keyFrames", false}};
        if (r.fromStart)
            rtspFault(fault);
        const int connectionsBefore = rtspConnections();
        ASSERT_TRUE(w.StartPreviewUrl(rtspUrl(r.path, s_rtspPort), "cam-keyframes"));
        if (!r.fromStart) {
            ASSERT_TRUE(plays(w, 3000));
            // Two key frames seen: the stream's interval is known.
            ASSERT_TRUE(testsupport::waitUntil([&w] { return w.DecodedFrames() > 75; }, 15000));
            rtspFault(fault);
        }
        EXPECT_TRUE(testsupport::waitUntil([&w] { return w.MessageText().contains(QLatin1String("key frame")); }, 9000))
            << w.MessageText().toStdString();
        EXPECT_EQ(w.HasFrame(), !r.fromStart);
        const uint64_t held = w.DecodedFrames();
        testsupport::pump(1000);
        EXPECT_EQ(w.DecodedFrames(), held) << "pictures built on a missing key frame were shown";
        EXPECT_TRUE(w.MessageText().contains(QLatin1String("key frame"))) << w.MessageText().toStdString();

        s_sim->control("DELETE", "/control/rtsp");
        EXPECT_TRUE(playsOn(w, 10000)) << w.MessageText().toStdString();
        EXPECT_TRUE(testsupport::NonBlack(w.CurrentFrame()));
        EXPECT_EQ(rtspConnections() - connectionsBefore, 1) << "reconnected instead of waiting";
        w.StopPreview();
    }
}

// The camera's resolution is changed while it plays: the picture follows
// (4:3 in a 16:9 window) on the same connection.
TEST_F(RtspStreamTest, ResolutionChangeKeepsPlayingAtTheNewSize)
{
    const struct {
        const char* path;
        int width;
        int height;
    } rows[] = {
        {"/ch1/h264/sub", 480, 360},  // smaller
        {"/ch2/h265/sub", 960, 720},  // larger
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        CStreamPlayWindowWithTask w(0);
        w.resize(640, 360);
        w.show();
        const int connectionsBefore = rtspConnections();
        ASSERT_TRUE(w.StartPreviewUrl(rtspUrl(r.path, s_rtspPort), "cam-resize"));
        ASSERT_TRUE(plays(w, 3000));
        EXPECT_EQ(w.CurrentFrame().size(), QSize(640, 360));
        rtspFault({{"path", r.path}, {"width", r.width}, {"height", r.height}});
        EXPECT_TRUE(testsupport::waitUntil([&w] { return w.CurrentFrame().size() == QSize(480, 360); }, 5000))
            << w.CurrentFrame().width() << "x" << w.CurrentFrame().height();
        EXPECT_TRUE(playsOn(w, 8000)) << w.MessageText().toStdString();
        EXPECT_TRUE(testsupport::NonBlack(w.CurrentFrame()));
        EXPECT_EQ(w.BadPackets(), 0u);
        EXPECT_EQ(rtspConnections() - connectionsBefore, 1);
        w.StopPreview();
    }
}

// Media over UDP (the device's option) plays; a share of its packets lost
// leaves a moving picture, and it plays clean again once the loss ends.
// H.264 reports the damaged pictures it skips; H.265 conceals silently.
TEST_F(RtspStreamTest, UdpMediaPlaysThroughLoss)
{
    UiDataController::CLogicModel model(UiDataController::StruResouceOfElementParam(),
        std::make_shared<clientcommonlogical::CGroupManagerDeletage>(), nullptr);
    ModelPlugin plugin(model);
    const struct {
        const char* camera;
        const char* path;
        bool damageCounted;
    } rows[] = {
        {"TEST0002-CH1", "/ch3/h264/sub", true},
        {"TEST0002-CH2", "/ch4/h265/sub", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.camera);
        CStreamPlayWindowWithTask w(0);
        w.SetLiveViewControllerPlugin(&plugin);
        w.resize(640, 360);
        w.show();
        const int connectionsBefore = rtspConnections();
        ASSERT_TRUE(w.StartPreview(r.camera, 100, 0, 0));
        ASSERT_TRUE(plays(w, 4000)) << w.MessageText().toStdString();
        EXPECT_TRUE(w.PlayingUrl().endsWith(QLatin1String(r.path))) << w.PlayingUrl().toStdString();

        rtspFault({{"path", r.path}, {"loss", 0.05}});
        QElapsedTimer t;
        t.start();
        uint64_t last = w.DecodedFrames();
        int frozenMs = 0;
        while (t.elapsed() < 4000) {
            testsupport::pump(250);
            frozenMs = w.DecodedFrames() > last ? 0 : frozenMs + 250;
            last = w.DecodedFrames();
            EXPECT_LT(frozenMs, 1500) << "frozen under loss: " << w.MessageText().toStdString();
            EXPECT_FALSE(w.MessageText().contains(QLatin1String("Retrying"))) << w.MessageText().toStdString();
        }
        if (r.damageCounted) {
            EXPECT_GT(w.BadPackets(), 0u) << "no loss seen";
        }
        s_sim->control("DELETE", "/control/rtsp");
        EXPECT_TRUE(playsOn(w, 10000)) << w.MessageText().toStdString();
        const uint64_t bad = w.BadPackets();
        EXPECT_TRUE(playsOn(w, 3000)) << w.MessageText().toStdString();
        EXPECT_LE(w.BadPackets(), bad + 1) << "still damaged after the loss ended";
        EXPECT_EQ(rtspConnections() - connectionsBefore, 1);
        w.StopPreview();
    }
}

// The key-frame gate's rules on a made-up clock. A row's pictures: K a key
// frame, . another, a blank five seconds without any; shown: 1 or 0 each.
TEST(KeyFrameGate, ShowsFromKeyFramesAndHoldsBackWhenOverdue)
{
    const std::string keysEvery5 = "K....K....K";
    const struct {
        const char* name;
        bool decoderRecovers;
        int periodMs;
        std::string pictures;
        std::string shown;
        int askWaitingAfterMs;  // SayWaiting this long after the last picture; -1: not asked
        bool saysWaiting;
    } rows[] = {
        {"joined between key frames", false, 40, "..K.", "0011", -1, false},
        {"H.264 recovers by itself", true, 40, "..", "11", -1, false},
        {"nothing to show for a while", false, 40, ".", "0", 3001, true},
        {"nothing to show, not long yet", false, 40, ".", "0", 2999, false},
        {"key frames stop", false, 400, keysEvery5 + std::string(10, '.') + ".K",
            std::string(21, '1') + "01", -1, false},
        {"overdue is said at once", false, 400, keysEvery5 + std::string(11, '.'), std::string(21, '1') + "0", 1,
            true},
        {"H.264 waits for a real key frame", true, 400, keysEvery5 + std::string(13, '.') + "K",
            std::string(21, '1') + "0001", -1, false},
        {"not before the least wait", false, 40, keysEvery5 + std::string(60, '.'), std::string(71, '1'), 1, false},
        {"a pause is not a lost key frame", false, 40, keysEvery5 + ".. ..", std::string(13, '1') + " 11", 1, false},
        {"the longest run counts", false, 400, "K.........K.K" + std::string(21, '.'), std::string(33, '1') + "0", -1,
            false},
        {"one key frame only", false, 400, "K" + std::string(100, '.'), std::string(101, '1'), 1, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(r.pictures.size(), r.shown.size());
        playwindow::CKeyFrameGate gate(r.decoderRecovers, 0);
        int64_t t = 0;
        int64_t last = 0;
        for (size_t i = 0; i < r.pictures.size(); ++i) {
            if (r.pictures[i] == ' ') {
                t += 5000;
                continue;
            }
            EXPECT_EQ(gate.Admit(r.pictures[i] == 'K', t), r.shown[i] == '1') << "picture " << i;
            last = t;
            t += r.periodMs;
        }
        if (r.askWaitingAfterMs >= 0) {
            EXPECT_EQ(gate.SayWaiting(last + r.askWaitingAfterMs), r.saysWaiting);
        }
        if (r.saysWaiting) {
            EXPECT_FALSE(gate.SayWaiting(last + r.askWaitingAfterMs + 1000)) << "said twice";
        }
    }
}

// Answer heads: line ends of every kind, folds, several challenges in a line
// and in several lines, and what breaks the rules. "challenges": each one's
// scheme and parameters, "|" between them; "!" when they are malformed.
TEST(RtspAnswer, ReadsHeadsAndChallengesByTheRules)
{
    enum Length { Whole, More, Rejected };
    const struct {
        const char* name;
        QByteArray head;
        QByteArray tail;  // what follows the head
        Length length;
        bool parsed;
        int contentLength;
        const char* challenges;
    } rows[] = {
        {"CRLF, two challenge lines", "RTSP/1.0 401 Unauthorized\r\nCSeq: 2\r\nWWW-Authenticate: Digest realm=\"c\", "
            "nonce=\"n\"\r\nwww-authenticate: basic realm=\"c\"\r\n\r\n", "$\x01\x00\x02", Whole, true, 0,
            "digest realm=c nonce=n|basic realm=c"},
        {"CR only", "RTSP/1.0 401 X\rCSeq: 2\rWWW-Authenticate: Basic realm=\"Digest\"\r\r", "", Whole, true, 0,
            "basic realm=Digest"},
        {"LF only, folded", "RTSP/1.0 401 X\nWWW-Authenticate: Digest realm=\"c\",\n nonce=\"n\",\n\talgorithm=SHA-256\n\n",
            "RTSP/1.0", Whole, true, 0, "digest realm=c nonce=n algorithm=SHA-256"},
        {"a bare CR ends the head", "RTSP/1.0 401 X\r\nCSeq: 2\r\n\r", "WWW-Authenticate: Basic realm=\"c\"\r\n\r\n",
            Whole, true, 0, ""},
        {"one line, many challenges", "RTSP/1.0 401 X\r\nWWW-Authenticate: Negotiate abc==, Basic realm=\"a\", , "
            "Digest realm=\"b\", nonce=\"q\\\"x\"\r\nContent-Length: 3\r\n\r\n", "abc", Whole, true, 3,
            "negotiate =abc==|basic realm=a|digest realm=b nonce=q\"x"},
        {"unterminated quote", "RTSP/1.0 401 X\r\nWWW-Authenticate: Digest realm=\"c, nonce=n\r\n\r\n", "", Whole, true,
            0, "!"},
        {"parameter named twice", "RTSP/1.0 401 X\r\nWWW-Authenticate: Digest realm=a, nonce=n, realm=b\r\n\r\n", "",
            Whole, true, 0, "!"},
        {"lengths that differ", "RTSP/1.0 200 OK\r\nContent-Length: 4\r\ncontent-length: 5\r\n\r\n", "", Whole, true,
            -1, ""},
        {"not finished", "RTSP/1.0 200 OK\r\nCSeq: 1\r\n", "", More, false, 0, ""},
        {"not RTSP", "HTTP/1.1 200 OK\r\n\r\n", "", Rejected, false, 0, ""},
        {"space in a header name", "RTSP/1.0 200 OK\r\nBad Name: x\r\n\r\n", "", Whole, false, 0, ""},
        {"fold without a header", "RTSP/1.0 200 OK\r\n folded\r\n\r\n", "", Whole, false, 0, ""},
        {"control character", "RTSP/1.0 200 OK\r\nX: a\x01z\r\n\r\n", "", Whole, false, 0, ""},
        {"short status", "RTSP/1.0 20 OK\r\n\r\n", "", Whole, false, 0, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QByteArray bytes = r.head + r.tail;
        const int length = playwindow::CRtspAnswer::HeadLength(bytes.constData(), bytes.size());
        EXPECT_EQ(length, r.length == Whole ? r.head.size() : r.length == More ? 0 : -1);
        playwindow::CRtspAnswer answer;
        ASSERT_EQ(playwindow::CRtspAnswer::Parse(r.head, answer), r.parsed);
        if (!r.parsed)
            continue;
        EXPECT_EQ(answer.status, r.head.startsWith("RTSP/1.0 401") ? 401 : 200);
        EXPECT_EQ(answer.ContentLength(), r.contentLength);
        QList<playwindow::RtspChallenge> challenges;
        QByteArray shown;
        if (!answer.Challenges(challenges))
            shown = "!";
        for (const auto& c : challenges) {
            shown += (shown.isEmpty() ? "" : "|") + c.scheme;
            for (const auto& p : c.params)
                shown += ' ' + p.first + '=' + p.second;
        }
        EXPECT_EQ(shown, QByteArray(r.challenges));
    }
}

// Published answers for MD5 and SHA-256 with qop=auth, and the challenges
// that are not answered at all.
TEST(RtspDigest, AnswersPublishedExamplesAndRefusesTheRest)
{
    const QByteArray rfc7616 = "realm=\"http-auth@example.org\", qop=\"auth, auth-int\", "
                               "nonce=\"7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v\", "
                               "opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\"";
    const QByteArray cnonce7616 = "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ";
    const struct {
        const char* name;
        QByteArray challenge;
        QByteArray password;
        QByteArray cnonce;
        const char* response;  // empty: not answered
    } rows[] = {
        {"MD5, qop auth", "Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", "
                          "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"",
            "Circle Of Life", "0a4f113b", "6629fae49393a05397450978507c4ef1"},
        {"MD5 named", "Digest algorithm=MD5, " + rfc7616, "Circle of Life", cnonce7616,
            "8ca523f5e9506fed4657c9700eebdbec"},
        {"SHA-256", "Digest algorithm=SHA-256, " + rfc7616, "Circle of Life", cnonce7616,
            "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1"},
        {"unknown algorithm", "Digest algorithm=SHA-512-256, " + rfc7616, "x", "c", ""},
        {"auth-int only", "Digest realm=\"r\", nonce=\"n\", qop=\"auth-int\"", "x", "c", ""},
        {"session without qop", "Digest realm=\"r\", nonce=\"n\", algorithm=MD5-sess", "x", "c", ""},
        {"no nonce", "Digest realm=\"r\"", "x", "c", ""},
        {"Basic", "Basic realm=\"Digest\"", "x", "c", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QList<playwindow::RtspChallenge> challenges;
        ASSERT_TRUE(playwindow::CRtspAnswer::ParseChallenges(r.challenge, challenges));
        ASSERT_EQ(challenges.size(), 1);
        const QByteArray header = playwindow::CRtspDigest::Authorization(challenges[0], "Mufasa", r.password, "GET",
            "/dir/index.html", 1, r.cnonce);
        EXPECT_EQ(playwindow::CRtspDigest::Strength(challenges[0]) > 0, *r.response != '\0');
        if (*r.response == '\0') {
            EXPECT_TRUE(header.isEmpty()) << header.constData();
            continue;
        }
        EXPECT_TRUE(header.contains("response=\"" + QByteArray(r.response) + '"')) << header.constData();
        EXPECT_TRUE(header.contains("qop=auth, nc=00000001, cnonce=\"" + r.cnonce + '"')) << header.constData();
    }
}

} // namespace
