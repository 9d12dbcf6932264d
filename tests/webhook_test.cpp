// The webhook output against a small HTTP server in the test: a server down at
// the start gets everything once it is up, retried answers deliver a message
// once, refusals move on, a server that does not answer never holds up the
// caller, HTTPS is checked against the station's own CA, and `decode` forwards
// the same JSON as MQTT and fails when messages were left undelivered.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "alarm/rueckzug.h"
#include "alarm/meldeverlust.h"
#include "alarm/webhook.h"
#include "alarm/zustellung.h"
#include "befehle.h"
#include "http_testserver.h"
#include "test_zertifikate.h"

namespace tonwerk::werkzeug {
namespace {

using testhilfe::HttpTestServer;
using Json = nlohmann::json;
constexpr double grosszuegigSek = 20;

using Stand = Webhook::Stand;

WebhookEinstellungen einstellungen(const std::string& url, std::size_t puffer = 100, double pause = 1) {
    WebhookEinstellungen e;
    e.url = url;
    e.puffer = puffer;
    e.erstePauseSek = pause;
    e.hoechstePauseSek = pause;
    return e;
}

std::string berichte(Webhook& w, std::ostringstream& m) {
    w.bedienen();
    return m.str();
}

TEST(Rueckzug, DoublesUpToTheBoundAndStartsAgainAfterASuccess) {
    Rueckzug r;
    std::vector<double> pausen;
    for (int i = 0; i < 7; ++i) pausen.push_back(r.naechste());
    EXPECT_EQ(pausen, (std::vector<double>{1, 2, 4, 8, 16, 30, 30}));
    r.zuruecksetzen();
    EXPECT_EQ(r.naechste(), 1);
}

TEST(ZustellSchlange, AFullQueueDropsItsOldestAndCountsIt) {
    Zustellzahlen z;
    ZustellSchlange<int> s(2);
    EXPECT_FALSE(s.anstellen(1, z));
    EXPECT_FALSE(s.anstellen(2, z));
    EXPECT_TRUE(s.anstellen(3, z));
    EXPECT_EQ(s.vorne(), 2);
    EXPECT_EQ(z.angenommen, 3u);
    EXPECT_EQ(z.verworfen, 1u);
    z.zugestellt = 2;
    EXPECT_FALSE(allesZugestellt(z));
    std::ostringstream b;
    z.abgewiesen = 1;
    zustellBericht(b, "Webhook x", z);
    EXPECT_EQ(b.str(), "Webhook x: 2 von 3 Meldungen zugestellt, 1 verworfen, 1 abgewiesen\n");
}

TEST(WebhookAnzeige, SecretsNeverShowAndBadUrlsAreRefused) {
    const std::pair<const char*, const char*> gut[] = {
        {"http://127.0.0.1:8080/alarm", "http://127.0.0.1:8080/alarm"},
        {"https://leitstelle.example/hook", "https://leitstelle.example/hook"},
        {"https://user:geheim@host.example/a?token=geheim", "https://***@host.example/a?***"},
        {"http://host.example", "http://host.example/"},
    };
    for (const auto& [url, anzeige] : gut) EXPECT_EQ(webhookAnzeige(url), anzeige) << url;
    EXPECT_EQ(webhookGeheimnisse("https://user:geheim@host.example/a?token=abc"),
              (std::vector<std::string>{"user", "geheim", "token=abc"}));
    EXPECT_TRUE(webhookGeheimnisse("http://host.example/a").empty());
    for (const char* url : {"ftp://host/x", "mqtt://host/x", "kein url", "http://"}) {
        try {
            webhookAnzeige(url);
            ADD_FAILURE() << "accepted " << url;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).find("geheim"), std::string::npos);
        }
    }
}

TEST(Webhook, ServerDownAtStartGetsEverythingInOrderOnceUp) {
    const int port = testhilfe::freierPort();
    std::ostringstream m;
    Webhook w(einstellungen("http://127.0.0.1:" + std::to_string(port) + "/alarm"), m);
    for (const char* n : {"1", "2", "3"}) w.senden(n);
    ASSERT_TRUE(w.warten([](const Stand& s) { return s.fehlversuche >= 1; }, grosszuegigSek));
    EXPECT_NE(berichte(w, m).find("Webhook http://127.0.0.1:" + std::to_string(port) + "/alarm nicht erreichbar ("),
              std::string::npos)
        << m.str();
    EXPECT_EQ(w.stand().wartend, 3u);

    HttpTestServer server(port);
    w.anstossen();  // instead of waiting out the pause
    ASSERT_TRUE(w.warten([](const Stand& s) { return s.zahlen.zugestellt == 3; }, grosszuegigSek));
    EXPECT_EQ(server.angenommen(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_NE(berichte(w, m).find("wieder erreichbar"), std::string::npos) << m.str();
    // The report of the failure came once, not once per attempt.
    EXPECT_EQ(m.str().find("nicht erreichbar"), m.str().rfind("nicht erreichbar"));
    EXPECT_TRUE(w.abschliessen(grosszuegigSek));
    EXPECT_TRUE(allesZugestellt(w.stand().zahlen));
}

// Two messages against a server answering with `status` in turn (200 after the
// list): which are retried, which refused, and that each is accepted at most once.
struct Antwortfolge {
    std::vector<int> status;
    std::vector<std::string> angenommen;
    std::uint64_t abgewiesen;
    std::uint64_t fehlversuche;
};

class WebhookAntworten : public testing::TestWithParam<Antwortfolge> {};

TEST_P(WebhookAntworten, RetriedOrRefusedAndNeverTakenTwice) {
    const auto& f = GetParam();
    HttpTestServer server;
    server.antworten([&f](std::size_t n) { return n < f.status.size() ? f.status[n] : 200; });
    std::ostringstream m;
    Webhook w(einstellungen(server.url(), 100, 0), m);
    w.senden(R"({"n":1})");
    w.senden(R"({"n":2})");
    ASSERT_TRUE(w.abschliessen(grosszuegigSek)) << m.str();
    const Stand s = w.stand();
    EXPECT_EQ(s.wartend, 0u);
    EXPECT_EQ(server.angenommen(), f.angenommen);
    EXPECT_EQ(s.zahlen.zugestellt, f.angenommen.size());
    EXPECT_EQ(s.zahlen.abgewiesen, f.abgewiesen);
    EXPECT_EQ(s.fehlversuche, f.fehlversuche);
    EXPECT_EQ(allesZugestellt(s.zahlen), f.abgewiesen == 0);
    if (f.abgewiesen > 0) {
        EXPECT_NE(m.str().find("weist Meldungen ab (HTTP 4"), std::string::npos) << m.str();
    }

    // Every attempt at a message carries the same key, another message another one.
    const auto anfragen = server.anfragen();
    ASSERT_EQ(anfragen.size(), f.fehlversuche + 2);
    for (const auto& a : anfragen) {
        EXPECT_EQ(a.methode, "POST");
        EXPECT_EQ(a.pfad, "/alarm");
        EXPECT_EQ(a.kopf.at("content-type"), "application/json; charset=utf-8");
        EXPECT_EQ(a.kopf.at("idempotency-key") == anfragen.front().kopf.at("idempotency-key"),
                  a.koerper == anfragen.front().koerper);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folgen, WebhookAntworten,
    testing::Values(Antwortfolge{{500, 500}, {R"({"n":1})", R"({"n":2})"}, 0, 2},
                    Antwortfolge{{200, 503, 429, 408}, {R"({"n":1})", R"({"n":2})"}, 0, 3},
                    Antwortfolge{{400}, {R"({"n":2})"}, 1, 0},
                    Antwortfolge{{502, 404, 301}, {}, 2, 1}));

TEST(Webhook, ASilentServerNeverHoldsUpTheCallerAndTheQueueKeepsTheNewest) {
    HttpTestServer server;
    server.zurueckhalten();
    std::ostringstream m;
    Webhook w(einstellungen(server.url(), 3), m);
    w.senden("1");
    ASSERT_TRUE(server.warteAufAnfragen(1));  // "1" is on its way and gets no answer
    for (const char* n : {"2", "3", "4", "5", "6"}) w.senden(n);
    Stand s = w.stand();
    EXPECT_EQ(s.wartend, 4u);
    EXPECT_EQ(s.zahlen.verworfen, 2u);
    EXPECT_NE(berichte(w, m).find("Warteschlange voll (3), älteste Meldungen werden verworfen"), std::string::npos);

    server.freigeben();
    ASSERT_TRUE(w.warten([](const Stand& t) { return t.wartend == 0; }, grosszuegigSek));
    EXPECT_EQ(server.angenommen(), (std::vector<std::string>{"1", "4", "5", "6"}));
    EXPECT_FALSE(allesZugestellt(w.stand().zahlen));
}

TEST(Webhook, HttpsIsCheckedAgainstTheGivenCa) {
    const auto v = std::filesystem::temp_directory_path() / ("tonwerk_webhook_tls_" + std::to_string(::getpid()));
    std::filesystem::create_directories(v);
    ASSERT_TRUE(testhilfe::zertifikateMachen(v));
    HttpTestServer server;
    // socat puts TLS in front of the plain server.
    const int tlsPort = testhilfe::freierPort();
    const std::string lauschen = "OPENSSL-LISTEN:" + std::to_string(tlsPort) + ",bind=127.0.0.1,reuseaddr,fork,cert=" +
                                 (v / "server.crt").string() + ",key=" + (v / "server.key").string() + ",verify=0";
    const std::string ziel = "TCP:127.0.0.1:" + std::to_string(server.port());
    const pid_t socat = ::fork();
    if (socat == 0) {
        const int nichts = ::open("/dev/null", O_WRONLY);  // its handshake complaints are no test output
        ::dup2(nichts, STDERR_FILENO);
        ::execlp("socat", "socat", lauschen.c_str(), ziel.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto grenze = std::chrono::steady_clock::now() + testhilfe::grosszuegig;
    while (!testhilfe::nimmtVerbindungenAn(tlsPort) && std::chrono::steady_clock::now() < grenze)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string url = "https://127.0.0.1:" + std::to_string(tlsPort) + "/alarm";

    std::ostringstream m;
    auto e = einstellungen(url);
    e.caDatei = (v / "ca.crt").string();
    {
        Webhook w(e, m);
        w.senden("verschlüsselt");
        EXPECT_TRUE(w.abschliessen(grosszuegigSek)) << m.str();
    }
    EXPECT_EQ(server.angenommen(), (std::vector<std::string>{"verschlüsselt"}));

    // A server the given CA did not sign gets nothing; the reason is the TLS library's.
    e.caDatei = (v / "fremd.crt").string();
    Webhook fremd(e, m);
    fremd.senden("geheim");
    ASSERT_TRUE(fremd.warten([](const Stand& s) { return s.fehlversuche >= 1; }, grosszuegigSek));
    EXPECT_NE(berichte(fremd, m).find("nicht erreichbar (SSL certificate problem"), std::string::npos) << m.str();
    EXPECT_EQ(server.angenommen().size(), 1u);

    ::kill(socat, SIGTERM);
    ::waitpid(socat, nullptr, 0);
    std::filesystem::remove_all(v);
}

// The tool: every FMS telegram of the recording reaches a working webhook as the
// MQTT object, while one that never answers neither stops decoding nor goes
// unnoticed in the exit.
TEST(Webhook, DecodeForwardsEveryMessageAndFailsWhenOneWebhookGotNothing) {
    HttpTestServer gut;
    HttpTestServer stumm;
    stumm.zurueckhalten();
    CLI::App app;
    decodeBefehl(app);
    const std::string wav = std::string(TONWERK_TESTDATA) + "/fms_11025_snr40.wav";
    const std::vector<std::string> argumente = {"tonwerk",         "decode",         wav,  "--webhook", gut.url(),
                                                "--webhook",       stumm.url("/x?token=geheim"), "--webhook-warten",
                                                "2"};
    std::vector<const char*> argv;
    for (const auto& a : argumente) argv.push_back(a.c_str());
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_THROW(app.parse(static_cast<int>(argv.size()), argv.data()), Meldeverlust);
    testing::internal::GetCapturedStdout();
    const std::string bericht = testing::internal::GetCapturedStderr();
    stumm.freigeben();

    EXPECT_NE(bericht.find("Webhook " + gut.url() + ": 8 von 8 Meldungen zugestellt\n"), std::string::npos)
        << bericht;
    const std::string stummAnzeige = "http://127.0.0.1:" + std::to_string(stumm.port()) + "/x?***";
    EXPECT_NE(bericht.find("Webhook " + stummAnzeige + ": 0 von 8 Meldungen zugestellt"), std::string::npos)
        << bericht;
    EXPECT_EQ(bericht.find("geheim"), std::string::npos) << bericht;

    std::ifstream j(std::string(TONWERK_TESTDATA) + "/fms_11025_snr40.json");
    const auto erwartet = Json::parse(j)["files"][0]["events"];
    const auto angenommen = gut.angenommen();
    ASSERT_EQ(angenommen.size(), erwartet.size());
    for (std::size_t i = 0; i < angenommen.size(); ++i) {
        const Json n = Json::parse(angenommen[i]);
        EXPECT_EQ(n["event"], "FMSDecodierung");
        EXPECT_EQ(n["kanalname"], "links");
        EXPECT_EQ(n["zeitstempel"].get<std::string>().size(), 24u);
        EXPECT_EQ(n["Kennung"], erwartet[i]["Kennung"]);
        EXPECT_EQ(n["Status"], erwartet[i]["Status"]);
        EXPECT_FALSE(n["Statustext"].get<std::string>().empty());
    }
}

}  // namespace
}  // namespace tonwerk::werkzeug
