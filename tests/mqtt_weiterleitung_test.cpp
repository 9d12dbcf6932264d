// MQTT forwarding against a real mosquitto broker: a decoded recording arrives
// message by message, a broker restart loses nothing within the queue bound,
// a refused login or a failing TLS handshake is said and retried.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "alarm/meldeverlust.h"
#include "alarm/mqtt_adresse.h"
#include "alarm/mqtt_weiterleitung.h"
#include "befehle.h"
#include "mqtt_testbroker.h"
#include "test_zertifikate.h"

namespace tonwerk::werkzeug {
namespace {

using testhilfe::TestAbonnent;
using testhilfe::TestBroker;
using Json = nlohmann::json;

// Runs the tool's command line in this process; its output goes to the test's log.
void werkzeug(std::vector<std::string> argumente) {
    CLI::App app;
    app.require_subcommand(1);
    decodeBefehl(app);
    sendeZveiBefehl(app);
    argumente.insert(argumente.begin(), "tonwerk");
    std::vector<const char*> argv;
    for (const auto& a : argumente) argv.push_back(a.c_str());
    app.parse(static_cast<int>(argv.size()), argv.data());
}

std::filesystem::path arbeitsverzeichnis(const std::string& name) {
    const auto v = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(v);
    return v;
}

bool unter(const TestAbonnent::Nachricht& n, const std::string& praefix) { return n.thema.rfind(praefix, 0) == 0; }

TEST(MqttBroker, DecodedRecordingArrivesInOrderWithNamesAndMeanings) {
    TestBroker broker;
    TestAbonnent abo(broker.port(), "wache/#");
    std::ifstream j(std::string(TONWERK_TESTDATA) + "/fms_11025_snr40.json");
    const auto erwartet = Json::parse(j)["files"][0]["events"];
    ASSERT_EQ(erwartet.size(), 8u);
    const auto v = arbeitsverzeichnis("tonwerk_mqtt_decode");
    const std::string kennung = erwartet[2]["Kennung"];
    std::ofstream(v / "alias.csv") << "fms;" << kennung << ";Florian Musterstadt 1/44-1\n";

    testing::internal::CaptureStdout();
    werkzeug({"decode", std::string(TONWERK_TESTDATA) + "/fms_11025_snr40.wav", "--mqtt", broker.url("wache"),
              "--alias", (v / "alias.csv").string()});
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_NE(text.find("Name=\"Florian Musterstadt 1/44-1\""), std::string::npos) << text;
    EXPECT_NE(text.find("Statustext="), std::string::npos) << text;

    const auto ereignis = [](const TestAbonnent::Nachricht& n) { return unter(n, "wache/fms/"); };
    ASSERT_TRUE(abo.warteAuf(8, ereignis));
    // The status topic said online first and offline at the end.
    ASSERT_TRUE(abo.warteAuf(2, [](const auto& n) { return n.thema == "wache/status"; }));
    std::vector<std::string> status;
    std::size_t i = 0;
    double vorher = -1;
    for (const auto& n : abo.nachrichten()) {
        if (n.thema == "wache/status") {
            status.push_back(n.nutzlast);
            continue;
        }
        ASSERT_LT(i, erwartet.size()) << "more than expected: " << n.nutzlast;
        const auto& e = erwartet[i++];
        EXPECT_EQ(n.thema, "wache/fms/links");
        EXPECT_FALSE(n.behalten);
        const Json m = Json::parse(n.nutzlast);
        EXPECT_EQ(m["event"], "FMSDecodierung");
        EXPECT_EQ(m["kanalname"], "links");
        EXPECT_EQ(m["iskurztext"], false);
        for (const char* feld : {"Kennung", "Status", "Richtung", "tki", "Baustufe"}) EXPECT_EQ(m[feld], e[feld]) << feld;
        EXPECT_GE(m["time"].get<double>(), e["t_end"].get<double>() - 0.05);
        EXPECT_GT(m["time"].get<double>(), vorher);
        vorher = m["time"].get<double>();
        EXPECT_EQ(m["zeitstempel"].get<std::string>().size(), 24u);
        EXPECT_FALSE(m["Organisation"].get<std::string>().empty());
        EXPECT_FALSE(m["Statustext"].get<std::string>().empty());
        EXPECT_EQ(m.contains("Name"), e["Kennung"] == kennung);
    }
    EXPECT_EQ(i, erwartet.size());
    EXPECT_EQ(status, (std::vector<std::string>{"online", "offline"}));
    std::filesystem::remove_all(v);
}

// Topics per vehicle from a template, and one vehicle left out of printing and
// forwarding alike.
TEST(MqttBroker, TopicTemplatesAndAddressLists) {
    TestBroker broker;
    TestAbonnent abo(broker.port(), "wache/#");
    std::ifstream j(std::string(TONWERK_TESTDATA) + "/fms_11025_snr40.json");
    const auto erwartet = Json::parse(j)["files"][0]["events"];
    const std::string ohne = erwartet[0]["Kennung"];
    std::size_t bleiben = 0;
    for (const auto& e : erwartet) bleiben += e["Kennung"] != ohne ? 1 : 0;
    ASSERT_GT(bleiben, 0u);
    ASSERT_LT(bleiben, erwartet.size());

    testing::internal::CaptureStdout();
    werkzeug({"decode", std::string(TONWERK_TESTDATA) + "/fms_11025_snr40.wav", "--mqtt", broker.url("wache"),
              "--mqtt-thema", "fms={praefix}/fahrzeug/{kennung}/{status}", "--ohne", "fms;" + ohne, "--json"});
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(text.find(ohne), std::string::npos) << text;
    // --json prints the message as sent, time stamp included.
    std::set<std::string> gedruckt;
    std::istringstream zeilen(text);
    for (std::string z; std::getline(zeilen, z);) gedruckt.insert(Json::parse(z).dump());

    ASSERT_TRUE(abo.warteAuf(2, [](const auto& n) { return n.thema == "wache/status"; }));  // online, offline
    std::size_t angekommen = 0;
    for (const auto& n : abo.nachrichten()) {
        if (!unter(n, "wache/fahrzeug/")) continue;
        const Json m = Json::parse(n.nutzlast);
        EXPECT_EQ(n.thema, "wache/fahrzeug/" + m["Kennung"].get<std::string>() + "/" + m["Status"].dump());
        EXPECT_NE(m["Kennung"], ohne);
        EXPECT_EQ(gedruckt.count(m.dump()), 1u) << m.dump();
        ++angekommen;
    }
    EXPECT_EQ(angekommen, bleiben);
}

TEST(MqttBroker, RepeatedAlarmIsForwardedOnceUnlessTheFilterIsOff) {
    TestBroker broker;
    TestAbonnent abo(broker.port(), "+/zvei/#");
    const auto v = arbeitsverzeichnis("tonwerk_mqtt_zvei");
    const std::string wav = (v / "zvei.wav").string();
    werkzeug({"send", "zvei", "21345", "--doppelt", "-o", wav});

    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    werkzeug({"decode", wav, "--mqtt", broker.url("gefiltert")});
    const std::string gefiltert = testing::internal::GetCapturedStdout();
    const std::string bericht = testing::internal::GetCapturedStderr();
    EXPECT_NE(bericht.find("Wiederholte Alarme unterdrückt: 1"), std::string::npos) << bericht;
    EXPECT_NE(bericht.find("MQTT: 1 von 1 Meldungen zugestellt"), std::string::npos) << bericht;
    EXPECT_EQ(gefiltert.find("ZVEIDecodierung"), gefiltert.rfind("ZVEIDecodierung")) << gefiltert;

    testing::internal::CaptureStdout();
    werkzeug({"decode", wav, "--mqtt", broker.url("alle"), "--doppelt-sek", "0"});
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(abo.warteAuf(2, [](const auto& n) { return unter(n, "alle/zvei/links"); }));
    std::size_t gefiltertAnzahl = 0;
    for (const auto& n : abo.nachrichten()) {
        if (unter(n, "gefiltert/")) {
            ++gefiltertAnzahl;
            EXPECT_EQ(Json::parse(n.nutzlast)["ZVEINr"], "21345");
        }
    }
    EXPECT_EQ(gefiltertAnzahl, 1u);
    std::filesystem::remove_all(v);
}

// The forwarder driven by hand: its clock runs `versatz` seconds ahead of the
// steady clock, so the test decides when a reconnect is due.
struct HandBetrieb {
    double versatz = 0;
    std::ostringstream meldungen;

    MqttWeiterleitung weiterleitung(int port, std::size_t puffer, std::string benutzer = "",
                                    std::string passwort = "") {
        MqttEinstellungen e;
        e.adresse.host = "127.0.0.1";
        e.adresse.port = port;
        e.adresse.praefix = "test";
        e.adresse.benutzer = std::move(benutzer);
        e.adresse.passwort = std::move(passwort);
        e.puffer = puffer;
        return MqttWeiterleitung(std::move(e), meldungen, [this] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count() + versatz;
        });
    }
    // Lets the forwarder run, every reconnect due at once (but a connection
    // under way given its time), until `fertig` holds.
    template <typename Bedingung>
    bool bedienenBis(MqttWeiterleitung& w, Bedingung fertig) {
        const auto grenze = std::chrono::steady_clock::now() + testhilfe::grosszuegig;
        while (!fertig()) {
            if (std::chrono::steady_clock::now() > grenze) return false;
            if (!w.verbindet()) versatz += 60;
            w.bedienen(10);
        }
        return true;
    }
};

std::vector<std::string> nutzlasten(TestAbonnent& abo) {
    std::vector<std::string> n;
    for (const auto& m : abo.nachrichten())
        if (m.thema == "test/zvei/links") n.push_back(m.nutzlast);
    return n;
}

const auto zvei = [](const TestAbonnent::Nachricht& n) { return n.thema == "test/zvei/links"; };

TEST(MqttBroker, BrokerRestartLosesNothingWithinTheBound) {
    TestBroker broker;
    TestAbonnent abo(broker.port(), "test/#");
    HandBetrieb h;
    auto w = h.weiterleitung(broker.port(), 5);
    w.starten(20);
    ASSERT_TRUE(w.verbunden()) << h.meldungen.str();
    for (int i = 1; i <= 4; ++i) w.senden("test/zvei/links", std::to_string(i));
    ASSERT_TRUE(h.bedienenBis(w, [&] { return w.leer(); }));
    ASSERT_TRUE(abo.warteAuf(4, zvei));

    broker.stoppen();
    ASSERT_TRUE(h.bedienenBis(w, [&] { return !w.verbunden(); }));
    EXPECT_NE(h.meldungen.str().find("getrennt"), std::string::npos) << h.meldungen.str();
    for (int i = 5; i <= 11; ++i) w.senden("test/zvei/links", std::to_string(i));  // 5 and 6 fall out
    for (int k = 0; k < 3; ++k) w.bedienen(10);  // reconnects fail while the broker is away
    EXPECT_EQ(w.wartend(), 5u);
    EXPECT_EQ(w.zahlen().verworfen, 2u);

    broker.starten();
    ASSERT_TRUE(abo.warteAufAbos(2));  // the subscriber is back before anything is sent
    ASSERT_TRUE(h.bedienenBis(w, [&] { return w.leer(); })) << h.meldungen.str();
    ASSERT_TRUE(abo.warteAuf(9, zvei));
    EXPECT_EQ(nutzlasten(abo), (std::vector<std::string>{"1", "2", "3", "4", "7", "8", "9", "10", "11"}));
    EXPECT_NE(h.meldungen.str().find("wieder verbunden, 2 Meldungen bisher verworfen"), std::string::npos)
        << h.meldungen.str();
    EXPECT_TRUE(w.abschliessen(20));
    EXPECT_EQ(w.zahlen().zugestellt, 9u);
}

// Messages the broker never acknowledged are sent again by the library after the
// reconnect; what waited in the queue meanwhile follows them, not before them.
TEST(MqttBroker, UnacknowledgedMessagesOfACrashedBrokerComeFirstAfterTheRestart) {
    TestBroker broker;
    TestAbonnent abo(broker.port(), "test/#");
    HandBetrieb h;
    auto w = h.weiterleitung(broker.port(), 10);
    w.starten(20);
    ASSERT_TRUE(w.verbunden()) << h.meldungen.str();
    broker.anhalten();
    for (int i = 1; i <= 3; ++i) w.senden("test/zvei/links", std::to_string(i));
    EXPECT_EQ(w.wartend(), 3u);
    broker.stoppen(SIGKILL);
    ASSERT_TRUE(h.bedienenBis(w, [&] { return !w.verbunden(); }));
    for (int i = 4; i <= 5; ++i) w.senden("test/zvei/links", std::to_string(i));
    EXPECT_EQ(w.wartend(), 5u);

    broker.starten();
    ASSERT_TRUE(abo.warteAufAbos(2));
    ASSERT_TRUE(h.bedienenBis(w, [&] { return w.leer(); })) << h.meldungen.str();
    ASSERT_TRUE(abo.warteAuf(5, zvei));
    EXPECT_EQ(nutzlasten(abo), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(w.zahlen().zugestellt, 5u);
}

TEST(MqttBroker, UnreachableAtStartIsReportedAndTheQueueWaits) {
    const int port = testhilfe::freierPort();
    HandBetrieb h;
    auto w = h.weiterleitung(port, 3);
    w.starten(1);  // refused at once: no broker on that port
    EXPECT_FALSE(w.verbunden());
    EXPECT_NE(h.meldungen.str().find("MQTT-Broker 127.0.0.1:" + std::to_string(port) + " nicht erreichbar"),
              std::string::npos)
        << h.meldungen.str();
    for (int i = 1; i <= 4; ++i) w.senden("test/zvei/links", std::to_string(i));
    EXPECT_EQ(w.zahlen().verworfen, 1u);
    EXPECT_NE(h.meldungen.str().find("Warteschlange voll (3)"), std::string::npos);

    TestBroker broker("", "", port);
    TestAbonnent abo(port, "test/#");
    ASSERT_TRUE(h.bedienenBis(w, [&] { return w.leer(); })) << h.meldungen.str();
    ASSERT_TRUE(abo.warteAuf(3, zvei));
    EXPECT_EQ(nutzlasten(abo), (std::vector<std::string>{"2", "3", "4"}));
}

// A server that accepts the connection but never answers is given up after a
// while, and the broker that later serves that port gets the messages.
TEST(MqttBroker, SilentServerIsGivenUpAndTriedAgain) {
    const int port = testhilfe::freierPort();
    const int stumm = ::socket(AF_INET, SOCK_STREAM, 0);
    const int ja = 1;
    ::setsockopt(stumm, SOL_SOCKET, SO_REUSEADDR, &ja, sizeof ja);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    ASSERT_EQ(::bind(stumm, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(stumm, 4), 0);  // the kernel accepts; nobody answers

    HandBetrieb h;
    auto w = h.weiterleitung(port, 10);
    w.starten(0.2);
    EXPECT_NE(h.meldungen.str().find("antwortet noch nicht"), std::string::npos) << h.meldungen.str();
    w.senden("test/zvei/links", "1");
    h.versatz += 31;
    w.bedienen();
    EXPECT_NE(h.meldungen.str().find("nicht erreichbar (keine Antwort)"), std::string::npos) << h.meldungen.str();
    ::close(stumm);

    TestBroker broker("", "", port);
    TestAbonnent abo(port, "test/#");
    ASSERT_TRUE(h.bedienenBis(w, [&] { return w.leer(); })) << h.meldungen.str();
    ASSERT_TRUE(abo.warteAuf(1, zvei));
    EXPECT_EQ(nutzlasten(abo), (std::vector<std::string>{"1"}));
}

std::size_t vorkommen(const std::string& text, const std::string& teil) {
    std::size_t n = 0;
    for (auto i = text.find(teil); i != std::string::npos; i = text.find(teil, i + 1)) ++n;
    return n;
}

// A refused login is retried like an unreachable broker: the receiver goes on,
// and the tool says so once, and exits with its own code when messages did
// not arrive.
TEST(MqttBroker, RefusedLoginAtStartIsRetriedAndDecodingGoesOn) {
    TestBroker broker("wache", "richtig");
    HandBetrieb h;
    auto falsch = h.weiterleitung(broker.port(), 10, "wache", "falsch");
    falsch.starten(20);
    EXPECT_FALSE(falsch.verbunden());
    for (int k = 0; k < 3; ++k) {
        h.versatz += 60;
        falsch.bedienen(10);
        while (falsch.verbindet()) falsch.bedienen(10);
    }
    falsch.senden("test/zvei/links", "1");
    EXPECT_EQ(vorkommen(h.meldungen.str(), "lehnt die Anmeldung ab (Benutzername oder Passwort falsch"), 1u)
        << h.meldungen.str();
    auto richtig = h.weiterleitung(broker.port(), 10, "wache", "richtig");
    richtig.starten(20);
    EXPECT_TRUE(richtig.verbunden()) << h.meldungen.str();

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_THROW(werkzeug({"decode", std::string(TONWERK_TESTDATA) + "/fms_11025_snr40.wav", "--mqtt",
                           "mqtt://wache:falsch@127.0.0.1:" + std::to_string(broker.port()) + "/x", "--mqtt-warten",
                           "0"}),
                 Meldeverlust);
    const std::string text = testing::internal::GetCapturedStdout();
    const std::string fehler = testing::internal::GetCapturedStderr();
    EXPECT_EQ(vorkommen(text, "FMSDecodierung"), 8u) << text;
    EXPECT_NE(fehler.find("lehnt die Anmeldung ab"), std::string::npos) << fehler;
    EXPECT_NE(fehler.find("MQTT: 0 von 8 Meldungen zugestellt"), std::string::npos) << fehler;
}

// The broker restarted with a changed password mid-run, later mended: the
// forwarder keeps queueing, says it once, and delivers everything in order
// once the login works again, the reason also on the status topic.
TEST(MqttBroker, PasswordChangedMidRunLosesNothing) {
    TestBroker broker("wache", "alt");
    broker.passwortSetzen("monitor", "lesen");
    TestAbonnent abo(broker.port(), "test/#", "monitor", "lesen");
    HandBetrieb h;
    auto w = h.weiterleitung(broker.port(), 100, "wache", "alt");
    w.starten(20);
    ASSERT_TRUE(w.verbunden()) << h.meldungen.str();
    w.senden("test/zvei/links", "1");
    ASSERT_TRUE(h.bedienenBis(w, [&] { return w.leer(); }));

    broker.stoppen();
    broker.passwortSetzen("wache", "neu");
    broker.starten();
    ASSERT_TRUE(abo.warteAufAbos(2));
    ASSERT_TRUE(h.bedienenBis(w, [&] { return h.meldungen.str().find("lehnt die Anmeldung ab") != std::string::npos; }))
        << h.meldungen.str();
    for (int i = 2; i <= 4; ++i) {
        w.senden("test/zvei/links", std::to_string(i));
        h.versatz += 60;
        w.bedienen(10);
        while (w.verbindet()) w.bedienen(10);
    }
    EXPECT_EQ(vorkommen(h.meldungen.str(), "lehnt die Anmeldung ab"), 1u) << h.meldungen.str();
    EXPECT_EQ(w.wartend(), 3u);

    broker.passwortSetzen("wache", "alt");
    ASSERT_TRUE(abo.warteAufAbos(3));
    ASSERT_TRUE(h.bedienenBis(w, [&] { return w.leer(); })) << h.meldungen.str();
    ASSERT_TRUE(abo.warteAuf(4, zvei));
    EXPECT_EQ(nutzlasten(abo), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_NE(h.meldungen.str().find("wieder verbunden"), std::string::npos) << h.meldungen.str();
    ASSERT_TRUE(abo.warteAuf(1, [](const auto& n) {
        return n.thema == "test/status/meldung" && n.nutzlast.find("lehnt die Anmeldung ab") != std::string::npos;
    }));
    EXPECT_TRUE(w.abschliessen(20));
}

}  // namespace
}  // namespace tonwerk::werkzeug

namespace tonwerk::werkzeug {
namespace {

using testhilfe::zertifikateMachen;

TEST(MqttBroker, TlsWithTheStationsOwnCa) {
    const auto v = arbeitsverzeichnis("tonwerk_mqtt_tls");
    ASSERT_TRUE(zertifikateMachen(v));
    const int tlsPort = testhilfe::freierPort();
    TestBroker broker("", "", 0,
                      "listener " + std::to_string(tlsPort) + " 127.0.0.1\ncafile " + (v / "ca.crt").string() +
                          "\ncertfile " + (v / "server.crt").string() + "\nkeyfile " + (v / "server.key").string() +
                          "\n");
    TestAbonnent abo(broker.port(), "test/#");
    HandBetrieb h;
    MqttEinstellungen e;
    e.adresse = mqttAdresseLesen("mqtts://127.0.0.1:" + std::to_string(tlsPort) + "/test");
    e.caDatei = (v / "ca.crt").string();
    MqttWeiterleitung w(e, h.meldungen);
    w.starten(20);
    ASSERT_TRUE(w.verbunden()) << h.meldungen.str();
    w.senden("test/zvei/links", "verschlüsselt");
    ASSERT_TRUE(h.bedienenBis(w, [&] { return w.leer(); }));
    ASSERT_TRUE(abo.warteAuf(1, zvei));
    EXPECT_EQ(nutzlasten(abo), (std::vector<std::string>{"verschlüsselt"}));
    w.abschliessen(20);

    // A broker whose certificate the given CA did not sign is not talked to.
    e.caDatei = (v / "fremd.crt").string();
    std::ostringstream meldungen;
    MqttWeiterleitung fremd(e, meldungen);
    fremd.starten(20);
    EXPECT_FALSE(fremd.verbunden());
    EXPECT_NE(meldungen.str().find("nicht erreichbar (TLS: "), std::string::npos) << meldungen.str();
    EXPECT_NE(meldungen.str().find("certificate verify failed"), std::string::npos) << meldungen.str();
    std::filesystem::remove_all(v);
}

}  // namespace
}  // namespace tonwerk::werkzeug
