/*
 * Checks that parseSrtBytes, given bytes alone, picks an encoding that reads every subtitle with
 * the right letters. Fifteen languages are covered, each in UTF-8, UTF-16LE and UTF-16BE and in
 * its legacy code pages, in files of 5 and of 50 subtitles. Failures are gathered rather than
 * asserted, so a single run names every file read wrongly together with the encoding chosen for
 * it. A second test puts single Latin-1 bytes into a UTF-8 file and expects the file to stay
 * UTF-8, with one note for each such byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/srtreader.h"

using namespace vorka;

namespace {

struct Language {
    const char *code;
    std::vector<const char *> encodings; // the legacy ones it is written in, beside UTF-8 and UTF-16
    std::vector<std::string> lines;
};

// Built once on first call; front() must stay Czech, which the stray-byte test relies on.
const std::vector<Language> &languages()
{
    static const std::vector<Language> all = {
        {"cs", {"WINDOWS-1250", "ISO-8859-2", "IBM852"},
         {"Kde jsi byl celou noc?", "Dobré ráno, jak se dnes máš?", "Nevím, co tím myslí.", "Zítra ráno se sejdeme na nádraží.",
          "Tahle kniha je opravdu zajímavá.", "Děkuji za pomoc, na shledanou.", "Žluťoučký kůň úpěl ďábelské ódy."}},
        {"sk", {"WINDOWS-1250", "ISO-8859-2"},
         {"Kde si bol celú noc?", "Dobré ráno, ako sa dnes máš?", "Neviem, čo tým myslí.", "Zajtra ráno sa stretneme na stanici.",
          "Táto kniha je naozaj zaujímavá.", "Ďakujem za pomoc, dovidenia."}},
        {"pl", {"WINDOWS-1250", "ISO-8859-2"},
         {"Gdzie byłeś całą noc?", "Dzień dobry, jak się dziś masz?", "Nie wiem, co on mówi.", "Spotkamy się jutro rano na dworcu.",
          "Ta książka jest naprawdę ciekawa.", "Dziękuję za pomoc, do widzenia."}},
        {"hu", {"WINDOWS-1250", "ISO-8859-2"},
         {"Hol voltál egész éjjel?", "Jó reggelt, hogy vagy ma?", "Nem tudom, mit mond.", "Holnap reggel találkozunk az állomáson.",
          "Ez a könyv nagyon érdekes.", "Köszönöm a segítséget, viszontlátásra."}},
        {"ru", {"WINDOWS-1251", "KOI8-R", "IBM866"},
         {"Где ты был всю ночь?", "Доброе утро, как ты сегодня?", "Я не знаю, что он говорит.", "Встретимся завтра утром на вокзале.",
          "Эта книга очень интересная.", "Спасибо за помощь, до свидания."}},
        {"de", {"WINDOWS-1252"},
         {"Wo warst du die ganze Nacht?", "Guten Morgen, wie geht es dir heute?", "Ich weiß nicht, was er sagt.",
          "Wir treffen uns morgen früh am Bahnhof.", "Dieses Buch ist wirklich schön.", "Danke für die Hilfe, auf Wiedersehen."}},
        {"fr", {"WINDOWS-1252"},
         {"Où étais-tu toute la nuit ?", "Bonjour, comment vas-tu aujourd'hui ?", "Je ne sais pas ce qu'il dit.",
          "On se retrouve demain matin à la gare.", "Ce livre est vraiment intéressant.", "Merci pour ton aide, à bientôt."}},
        {"el", {"WINDOWS-1253", "ISO-8859-7"},
         {"Καλημέρα, τι κάνεις σήμερα;", "Πού ήσουν όλη τη νύχτα;", "Δεν ξέρω τι λέει αυτός.",
          "Θα συναντηθούμε αύριο το πρωί στο σταθμό.", "Αυτό το βιβλίο είναι πολύ ενδιαφέρον.", "Ευχαριστώ για τη βοήθεια, αντίο."}},
        {"tr", {"WINDOWS-1254"},
         {"Günaydın, bugün nasılsın?", "Bütün gece neredeydin?", "Onun ne söylediğini bilmiyorum.", "Yarın sabah istasyonda buluşalım.",
          "Bu kitap çok ilginç.", "Yardımın için teşekkürler, güle güle."}},
        {"he", {"WINDOWS-1255"},
         {"בוקר טוב, מה שלומך היום?", "איפה היית כל הלילה?", "אני לא יודע מה הוא אומר.", "ניפגש מחר בבוקר בתחנה.",
          "הספר הזה מאוד מעניין.", "תודה על העזרה, להתראות."}},
        {"ar", {"WINDOWS-1256"},
         {"صباح الخير، كيف حالك اليوم؟", "أين كنت طوال الليل؟", "لا أعرف ماذا يقول.", "سنلتقي غدا صباحا في المحطة.",
          "هذا الكتاب ممتع جدا.", "شكرا على المساعدة، مع السلامة."}},
        {"lt", {"WINDOWS-1257"},
         {"Labas rytas, kaip šiandien sekasi?", "Kur buvai visą naktį?", "Nežinau, ką jis sako.", "Susitiksime rytoj ryte stotyje.",
          "Ši knyga labai įdomi.", "Ačiū už pagalbą, iki pasimatymo."}},
        {"ja", {"SHIFT_JIS", "EUC-JP"},
         {"今日はとても良い天気ですね。", "どこへ行くつもりですか？", "私はあなたを信じています。", "明日の朝、駅で会いましょう。",
          "この本はとても面白かった。", "ありがとう、また会いましょう。"}},
        {"zh", {"GB18030"},
         {"今天天气很好，我们去公园吧。", "你昨天晚上去哪儿了？", "我不知道他在说什么。", "明天早上八点在车站见面。", "这本书非常有意思。",
          "谢谢你的帮助，再见。"}},
        {"ko", {"EUC-KR"},
         {"오늘 날씨가 정말 좋네요.", "어젯밤에 어디 갔었어요?", "나는 당신을 믿어요.", "내일 아침 역에서 만나요.", "이 책은 정말 재미있어요.",
          "도와줘서 고마워요, 안녕히 가세요."}},
    };
    return all;
}

// count subtitles of the language's lines in turn, as UTF-8, and their texts.
std::string makeFile(const Language &language, int count, std::vector<std::string> &texts)
{
    std::string file;
    for (int k = 1; k <= count; ++k) {
        // Subtitle k takes lines[k % size], so subtitle 1 gets lines[1]; for Czech the first
        // subtitle is "Dobré ráno, jak se dnes máš?" and the lines wrap round every size
        // subtitles.
        const std::string &text = language.lines[static_cast<std::size_t>(k) % language.lines.size()];
        texts.push_back(text);
        // Seconds are padded to two digits below 10, so k = 5 gives 00:00:05,000 --> 00:00:05,900;
        // each subtitle lasts 900 ms.
        file += std::to_string(k) + "\r\n00:00:" + (k < 10 ? "0" : "") + std::to_string(k) + ",000 --> 00:00:" + (k < 10 ? "0" : "") +
                std::to_string(k) + ",900\r\n" + text + "\r\n\r\n";
    }
    return file;
}

} // namespace

// Every language in every encoding it is written in, short and long: read with the right letters.
TEST(EncodingMatrix, everyLanguageIsReadWithTheRightLetters)
{
    int files = 0;
    std::vector<std::string> wrong;
    for (const Language &language : languages()) {
        // Every language is tried in UTF-8 and both UTF-16 byte orders before its own legacy list.
        std::vector<std::string> encodings = {"UTF-8", "UTF-16LE", "UTF-16BE"};
        encodings.insert(encodings.end(), language.encodings.begin(), language.encodings.end());
        for (const std::string &encoding : encodings) {
            // Five subtitles give the guess little text to weigh; fifty give it much more.
            for (int count : {5, 50}) {
                std::vector<std::string> texts;
                const std::string utf8 = makeFile(language, count, texts);
                const auto encoded = encodeFromUtf8(utf8, encoding);
                ASSERT_TRUE(encoded) << language.code << " " << encoding << ": " << encoded.error();
                // Only UTF-16 files get the mark for their byte order put in front; for other
                // encodings the call is given no name.
                const std::string bytes = byteOrderMarkFor(encoding.starts_with("UTF-16") ? encoding : "") + *encoded;
                // No encoding is passed, so the reader has to guess it from the bytes.
                const ReadResult read = parseSrtBytes(bytes);
                ++files;
                std::vector<std::string> got;
                for (const Subtitle &subtitle : read.document.subtitles())
                    got.push_back(subtitle.text);
                // Whole lists are compared, so a file read with a different number of subtitles
                // also counts as wrong.
                if (got != texts)
                    wrong.push_back(std::string(language.code) + " " + encoding + " x" + std::to_string(count) + " read as " +
                                    read.document.encoding().name);
            }
        }
    }
    std::string list;
    for (const std::string &file : wrong)
        list += "\n  " + file;
    // With every encoding converted, files reaches 138: 69 encodings across the languages, each at
    // two sizes.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << files << " files read with wrong letters:" << list;
    // The tally is printed even when all files pass, so a run shows how many were checked.
    std::printf("encoding matrix: %d of %d files read with the right letters\n", files - static_cast<int>(wrong.size()), files);
}

// An old editor's few Latin-1 bytes in a UTF-8 file: the file stays UTF-8, each byte is noted.
TEST(EncodingMatrix, aFewStrayBytesKeepAUtf8FileUtf8)
{
    const Language &czech = languages().front();
    std::vector<std::string> texts;
    std::string file = makeFile(czech, 60, texts);
    // Makes the file long enough that six bad bytes are a small share of otherwise valid UTF-8.
    ASSERT_GT(file.size(), 3000u);
    std::size_t at = 0;
    for (int k = 0; k < 6; ++k) {
        // Searching from at + 1 moves past the place just changed, so each loop finds the next
        // "ráno"; the first hit lies in subtitle 1.
        at = file.find("ráno", at + 1);
        ASSERT_NE(at, std::string::npos);
        // The two UTF-8 bytes of á after the r are replaced by one byte, which is not valid UTF-8
        // where it stands.
        file.replace(at + 1, 2, "\xE1"); // á in Latin-1
    }
    const ReadResult read = parseSrtBytes(file);
    EXPECT_EQ(read.document.encoding().name, "UTF-8");
    ASSERT_EQ(read.document.subtitleCount(), 60);
    EXPECT_EQ(read.document.subtitle(1).text, texts[0]); // Dobré ráno was mended back
    EXPECT_EQ(read.document.subtitle(7).text, texts[6]); // Žluťoučký kůň is untouched
    int noted = 0;
    for (const ReadNote &note : read.notes)
        noted += note.kind == ReadNote::Kind::InvalidText;
    // One InvalidText note is expected for each of the six planted bytes.
    EXPECT_EQ(noted, 6);
}
