// Play windows against the emulator's RTSP server on loopback, its injected
// faults standing for cameras that misbehave; then the RTSP readers on their own.
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

#include "aiguitoolkit/CWidgetLayoutMgr.h"
#include "playwindow/CKeyFrameGate.h"
#include "playwindow/CRtspAnswer.h"
#include "playwindow/CRtspDigest.h"
#include "playwindow/CSignalQuality.h"
#include "playwindow/CStreamDecoder.h"
#include "playwindow/CStreamPlayWindowWithTask.h"
#include "support/DeviceSim.h"
#include "support/HostRuns.h"

namespace {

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

// Every picture a window paints, by the hash of its pixels. The emulator's
// streams loop a clip of fifty pictures, and a whole picture decodes to the
// same pixels every time: a picture seen while the stream plays clean is
// whole, any other one was built on lost data.
class PaintedPictures final : public QObject {
public:
    explicit PaintedPictures(CStreamPlayWindowWithTask& w) : m_window(w)
    {
        testsupport::child<QWidget>(&w, "m_pVideoSurface")->installEventFilter(this);
    }
    std::set<size_t> Take() { return std::exchange(m_hashes, {}); }
    // Plays on for count pictures and gives those painted meanwhile.
    std::set<size_t> Collect(int count)
    {
        Take();
        const uint64_t until = m_window.DecodedFrames() + uint64_t(count);
        testsupport::waitUntil([&] { return m_window.DecodedFrames() >= until; }, count * 200);
        return Take();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        const QImage f = e->type() == QEvent::Paint ? m_window.CurrentFrame() : QImage();
        if (!f.isNull() && f.cacheKey() != m_key) {
            m_key = f.cacheKey();
            // Row by row: the padding at the end of a row is not the picture.
            uint hash = 0;
            for (int y = 0; y < f.height(); ++y)
                hash = qHashBits(f.constScanLine(y), size_t(f.width()) * 4, hash);
            m_hashes.insert(hash);
        }
        return false;
    }

private:
    CStreamPlayWindowWithTask& m_window;
    qint64 m_key = 0;
    std::set<size_t> m_hashes;
};

size_t notWhole(const std::set<size_t>& shown, const std::set<size_t>& whole)
{
    return size_t(std::count_if(shown.begin(), shown.end(), [&](size_t h) { return whole.count(h) == 0; }));
}

QString rtspUrl(const char* path, int port)
{
    return QStringLiteral("rtsp://admin:%1@127.0.0.1:%2%3")
        .arg(QLatin1String(testsupport::DeviceSim::kPassword))
        .arg(port)
        .arg(QLatin1String(path));
}

class RtspStreamTest : public testsupport::SimTest {
protected:
    static void SetUpTestSuite()
    {
        s_rtspPort = testsupport::FreePort();
        startSim({QStringLiteral("--rtsp-port"), QString::number(s_rtspPort)});
        auto dev = s_sim->device();
        dev.rtspPort = s_rtspPort;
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

    static inline int s_rtspPort = 0;
};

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
    testsupport::LogicModelPlugin plugin;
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
    }
}

TEST_F(RtspStreamTest, ServerRestartIsReconnectedByItself)
{
    testsupport::ShownWindow w;
    ASSERT_TRUE(w.StartPreviewUrl(rtspUrl("/ch3/h264/sub", s_rtspPort), "cam-restart"));
    ASSERT_TRUE(plays(w, 3000));
    EXPECT_FALSE(w.PlayingUrl().contains(QLatin1String(testsupport::DeviceSim::kPassword)));
    const int port = s_sim->port();
    s_sim->stop();
    EXPECT_TRUE(testsupport::waitUntil([&w] { return w.MessageText().contains(QLatin1String("Retrying")); }, 8000));
    ASSERT_TRUE(s_sim->start(port));
    EXPECT_TRUE(plays(w, 10000));
}

TEST_F(RtspStreamTest, StallShowsNoSignalAndResumes)
{
    testsupport::ShownWindow w;
    ASSERT_TRUE(w.StartPreviewUrl(rtspUrl("/ch4/h265/sub", s_rtspPort), "cam-stall"));
    ASSERT_TRUE(plays(w, 3000));
    s_sim->freeze(true);
    EXPECT_TRUE(testsupport::waitUntil([&w] { return w.MessageText() == QLatin1String("No signal"); }, 4000))
        << w.MessageText().toStdString();
    EXPECT_TRUE(w.HasFrame());  // the last picture stays while waiting
    s_sim->freeze(false);
    EXPECT_TRUE(playsOn(w, 10000)) << w.MessageText().toStdString();
}

// Each shows its state and keeps the GUI turning.
TEST_F(RtspStreamTest, BadSourcesShowTheirState)
{
    testsupport::ListeningSocket silent;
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
        // Sound alone: said at once, and not asked again and again.
        {"audio only", rtspUrl("/ch1/audio", s_rtspPort), "has no video", 5000, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const int connectionsBefore = rtspConnections();
        testsupport::ShownWindow w({320, 180});
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&ticks] { ++ticks; });
        ticker.start(20);
        ASSERT_TRUE(w.StartPreviewUrl(r.url, "cam-bad"));
        EXPECT_TRUE(testsupport::waitUntil([&] { return w.MessageText().contains(QLatin1String(r.shown)); }, r.timeoutMs))
            << w.MessageText().toStdString();
        EXPECT_TRUE(testsupport::waitUntil([&ticks] { return ticks > 10; }, 1000));  // the event loop kept turning
        EXPECT_FALSE(w.HasFrame());
        if (r.maxConnections >= 0) {
            testsupport::pump(3000);  // long enough for retries to show
            EXPECT_TRUE(w.MessageText().contains(QLatin1String(r.shown))) << w.MessageText().toStdString();
            EXPECT_LE(rtspConnections() - connectionsBefore, r.maxConnections);
        }
        QElapsedTimer t;
        t.start();
        w.StopPreview();
        EXPECT_LT(t.elapsed(), 1500);
    }
}

// Key frames withheld or packets lost: only whole pictures are shown (the last
// held, dimmed), the wait is said, the connection kept, clean play after.
TEST_F(RtspStreamTest, FaultsShowOnlyWholePictures)
{
    testsupport::LogicModelPlugin plugin;
    const nlohmann::json noKeyFrames{{"keyFrames", false}}, someLost{{"loss", 0.05}}, halfLost{{"loss", 0.5}};
    const struct {
        const char* name;
        const char* camera;  // played through the camera's settings; none: by URL, over TCP
        const char* path;
        nlohmann::json fault;
        bool fromStart;
        const char* said;  // while the fault lasts
        bool frozen;       // no picture passes while it lasts
    } rows[] = {
        {"H.264 key frames withheld from the start", nullptr, "/ch1/h264/sub", noKeyFrames, true, "key frame", true},
        {"H.265 key frames withheld from the start", nullptr, "/ch2/h265/sub", noKeyFrames, true, "key frame", true},
        {"H.264 key frames stop", nullptr, "/ch3/h264/sub", noKeyFrames, false, "key frame", true},
        {"H.265 key frames stop", nullptr, "/ch4/h265/sub", noKeyFrames, false, "key frame", true},
        {"H.264 a few lost over UDP", "TEST0002-CH1", "/ch3/h264/sub", someLost, false, "", false},
        {"H.265 a few lost over UDP", "TEST0002-CH2", "/ch4/h265/sub", someLost, false, "", false},
        {"H.264 half lost", "TEST0001-CH1", "/ch1/h264/sub", halfLost, false, "Poor signal", false},
        {"H.265 half lost", "TEST0001-CH2", "/ch2/h265/sub", halfLost, false, "Poor signal", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        testsupport::ShownWindow w;
        w.SetLiveViewControllerPlugin(&plugin);
        PaintedPictures pictures(w);
        nlohmann::json fault = r.fault;
        fault["path"] = r.path;
        if (r.fromStart)
            rtspFault(fault);
        const int connectionsBefore = rtspConnections();
        ASSERT_TRUE(r.camera != nullptr ? w.StartPreview(r.camera, 100, 0, 0)
                                        : w.StartPreviewUrl(rtspUrl(r.path, s_rtspPort), "cam-fault"));
        std::set<size_t> whole;
        if (!r.fromStart) {
            ASSERT_TRUE(plays(w, 4000)) << w.MessageText().toStdString();
            EXPECT_TRUE(w.PlayingUrl().endsWith(QLatin1String(r.path))) << w.PlayingUrl().toStdString();
            // Two loops seen: the stream's key frame interval is known, and its whole pictures.
            whole = pictures.Collect(100);
            rtspFault(fault);
        }
        const QLatin1String said(r.said);
        EXPECT_TRUE(testsupport::waitUntil([&] { return w.MessageText().contains(said); }, 9000))
            << w.MessageText().toStdString();
        EXPECT_EQ(w.HasFrame(), !r.fromStart);
        const uint64_t held = w.DecodedFrames();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 3000) {
            testsupport::pump(100);
            EXPECT_FALSE(w.MessageText().contains(QLatin1String("Retrying"))) << w.MessageText().toStdString();
        }
        EXPECT_TRUE(w.MessageText().contains(said)) << w.MessageText().toStdString();
        if (r.frozen) {
            EXPECT_EQ(w.DecodedFrames(), held) << "pictures built on a missing key frame were shown";
        } else if (said.size() > 0) {
            EXPECT_GT(w.BadPackets(), 0u) << "no loss seen";
        }
        if (r.frozen && !r.fromStart) {
            const QImage shown = testsupport::child<QWidget>(&w, "m_pVideoSurface")->grab().toImage();
            EXPECT_LT(qGray(shown.pixel(20, 20)), qGray(w.CurrentFrame().pixel(20, 20))) << "not dimmed";
        }
        const std::set<size_t> duringFault = pictures.Take();

        s_sim->control("DELETE", "/control/rtsp");
        EXPECT_TRUE(playsOn(w, 10000)) << w.MessageText().toStdString();
        EXPECT_TRUE(testsupport::NonBlack(w.CurrentFrame()));
        if (!r.fromStart) {
            const std::set<size_t> after = pictures.Collect(100);
            whole.insert(after.begin(), after.end());
            EXPECT_EQ(notWhole(duringFault, whole), 0u) << "of " << duringFault.size();
        }
        // Half the packets gone on a busy machine can leave the reader without a
        // packet for its whole read time-out: one reconnect is allowed there.
        const int maxConnections = r.fault == halfLost ? 2 : 1;
        EXPECT_LE(rtspConnections() - connectionsBefore, maxConnections) << "reconnected instead of waiting";
    }
}

// A window nobody sees decodes only key frames; shown again, it goes on
// from the next key frame, with no picture built on the skipped ones.
TEST_F(RtspStreamTest, UnseenWindowDecodesKeyFramesOnly)
{
    testsupport::ShownWindow w;
    PaintedPictures pictures(w);
    ASSERT_TRUE(w.StartPreviewUrl(rtspUrl("/ch2/h264/sub", s_rtspPort), "cam-unseen"));
    ASSERT_TRUE(plays(w, 3000));
    std::set<size_t> whole = pictures.Collect(100);
    w.hide();
    const uint64_t hidden = w.DecodedFrames();
    testsupport::pump(3000);
    EXPECT_LE(w.DecodedFrames() - hidden, 3u) << "more than the key frames of three seconds";
    w.show();
    EXPECT_TRUE(playsOn(w, 5000)) << w.MessageText().toStdString();
    const std::set<size_t> shownAgain = pictures.Collect(50);
    const std::set<size_t> after = pictures.Collect(100);
    whole.insert(after.begin(), after.end());
    EXPECT_EQ(notWhole(shownAgain, whole), 0u) << "of " << shownAgain.size();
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
        testsupport::ShownWindow w;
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
    }
}

// The key-frame gate's rules on a made-up clock. A row's pictures: K a key
// frame, . another, d and D damaged ones, a blank five seconds without any,
// g data lost between pictures, q pictures skipped on purpose; shown: 1 or 0
// per picture, - where there is none.
TEST(KeyFrameGate, ShowsOnlyWholePictures)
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
        {"damage holds until a clean key frame", false, 40, "K..d..K.", "11100011", 1, false},
        {"a damaged key frame mends nothing", true, 40, "K.d.D.K.", "11000011", -1, false},
        {"damage is said at once", false, 40, "K..d..", "111000", 1, true},
        {"lost data holds too", true, 40, "K..g..", "111-00", 1, true},
        {"skipped on purpose: held, not said", false, 40, "K..q..", "111-00", 1, false},
        {"damage before the first picture is that wait", false, 40, "d.K.", "0011", 1, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(r.pictures.size(), r.shown.size());
        playwindow::CKeyFrameGate gate(r.decoderRecovers, 0);
        int64_t t = 0;
        int64_t last = 0;
        for (size_t i = 0; i < r.pictures.size(); ++i) {
            const char c = r.pictures[i];
            if (c == ' ') {
                t += 5000;
                continue;
            }
            if (c == 'g' || c == 'q') {
                gate.Damaged(c == 'q');
                continue;
            }
            EXPECT_EQ(gate.Admit(c == 'K' || c == 'D', c == 'd' || c == 'D', t), r.shown[i] == '1') << "picture " << i;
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

// The share of pictures lost over the last four seconds, at 25 a second:
// each row's steps are one second each (pictures come, lost or not).
TEST(SignalQuality, PoorAboveAShareGoodAgainBelowHalfOfIt)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> seconds;  // pictures that came whole, and lost, in each second
        std::string verdicts;                      // after each second: P poor, g good
    } rows[] = {
        {"clean", {{25, 0}, {25, 0}}, "gg"},
        {"a few lost", {{24, 1}, {23, 2}, {24, 1}, {23, 2}}, "gggg"},
        {"too few pictures to judge", {{0, 15}}, "g"},
        {"half lost", {{12, 13}, {12, 13}}, "PP"},
        {"stays poor until well below", {{10, 15}, {25, 0}, {25, 0}, {25, 0}, {25, 0}, {25, 0}}, "PPPPgg"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        playwindow::CSignalQuality quality;
        int64_t t = 0;
        for (size_t i = 0; i < r.seconds.size(); ++i) {
            for (int k = 0; k < 25; ++k) {
                quality.Pictures(k < r.seconds[i].first ? 1 : 0, false, t);
                quality.Pictures(k < r.seconds[i].second ? 1 : 0, true, t);
                t += 40;
            }
            EXPECT_EQ(quality.Poor(), r.verdicts[i] == 'P') << "second " << i;
        }
    }
}

TEST(SignalQuality, MissingPicturesFromTimeStamps)
{
    const struct {
        const char* name;
        std::vector<int64_t> pts;
        int missing;  // in all
    } rows[] = {
        {"steady", {0, 3600, 7200, 10800}, 0},
        {"a clock that wobbles", {0, 3600, 7000, 11500, 14400, 18900}, 0},
        {"one lost", {0, 3600, 10800, 14400}, 1},
        {"three lost", {0, 3600, 18000}, 3},
        {"reordered pictures are not judged", {0, 7200, 3600, 18000, 36000}, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        playwindow::CSignalQuality quality;
        int missing = 0;
        for (int64_t pts : r.pts)
            missing += quality.MissingBefore(pts);
        EXPECT_EQ(missing, r.missing);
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
