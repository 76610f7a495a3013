#!/usr/bin/env python3
"""How well vorka-srt-cli recognises the encoding of short and long .srt files.

Generates subtitle files from real Czech, Polish, Hungarian, Russian, French and German words,
converts each to every encoding among windows-1250, ISO-8859-2, IBM852, windows-1251,
windows-1252 and UTF-8 that can hold its letters, and for each file checks that
  - its letters are read right (the text read equals the text generated),
  - a copy can be saved in the encoding it was read in (nothing opens that cannot be saved),
  - the copy reads back in the same encoding (no flip between two reads of the same text).
Prints the figures per number of subtitles and per encoding.

    bench/encoding_guess.py [CLI] [FILES_PER_CASE]

CLI defaults to build/bin/vorka-srt-cli; FILES_PER_CASE (default 8) files are made for every
language, encoding and size. The words are drawn with a fixed seed, so runs compare.
"""
import os
import random
import subprocess
import sys
import tempfile
from collections import defaultdict

WORDS = {
    "cs": "dobrý den večer ráno člověk žena muž dítě přítel řeka město náměstí škola kniha píseň "
          "chléb mléko voda pivo srdce hlava ruka noha oko ucho pes kočka kůň ptáček les pole "
          "hora moře počasí déšť sníh slunce měsíc hvězda cesta auto vlak letadlo kolo práce "
          "peníze čas rok týden hodina minuta rychle pomalu krásný ošklivý velký malý nový starý "
          "mladý veselý smutný dlouhý krátký teplý studený říkat dělat chodit vidět slyšet "
          "myslet věřit jíst pít spát psát číst mluvit zpívat tančit hledat najít ztratit "
          "prosím děkuji ano ne možná proč kdy kde jak kdo co nic všechno někdo nikdo tady tam "
          "dnes zítra včera vždycky nikdy jsem jsi je jsme jste jsou byl byla bude mám máš má "
          "že když ale nebo protože jestli aby už ještě také jen velmi trochu moc hodně",
    "pl": "dzień dobry wieczór rano człowiek kobieta mężczyzna dziecko przyjaciel rzeka miasto "
          "szkoła książka piosenka chleb mleko woda piwo serce głowa ręka noga oko ucho pies kot "
          "koń ptak las pole góra morze pogoda deszcz śnieg słońce księżyc gwiazda droga "
          "samochód pociąg samolot rower praca pieniądze czas rok tydzień godzina minuta szybko "
          "wolno piękny brzydki duży mały nowy stary młody wesoły smutny długi krótki ciepły "
          "zimny mówić robić chodzić widzieć słyszeć myśleć wierzyć jeść pić spać pisać czytać "
          "śpiewać tańczyć szukać znaleźć zgubić proszę dziękuję tak nie może dlaczego kiedy "
          "gdzie jak kto co nic wszystko ktoś nikt tutaj tam dzisiaj jutro wczoraj zawsze nigdy "
          "jestem jesteś jest jesteśmy był była będzie mam masz ma że gdy ale albo bo jeśli żeby "
          "już jeszcze też tylko bardzo trochu dużo źle żółty łódź gęś",
    "hu": "jó napot este reggel ember asszony férfi gyerek barát folyó város iskola könyv dal "
          "kenyér tej víz sör szív fej kéz láb szem fül kutya macska ló madár erdő mező hegy "
          "tenger időjárás eső hó nap hold csillag út autó vonat repülő bicikli munka pénz idő "
          "év hét óra perc gyorsan lassan szép csúnya nagy kicsi új régi fiatal vidám szomorú "
          "hosszú rövid meleg hideg mondani csinálni menni látni hallani gondolni hinni enni "
          "inni aludni írni olvasni beszélni énekelni táncolni keresni találni elveszíteni "
          "kérem köszönöm igen nem talán miért mikor hol hogyan ki mi semmi minden valaki senki "
          "itt ott ma holnap tegnap mindig soha vagyok vagy van vagyunk volt lesz nekem neked "
          "hogy amikor de mert ha már még is csak nagyon kicsit sok tűz fűszer őszi győző",
    "ru": "добрый день вечер утро человек женщина мужчина ребёнок друг река город школа книга "
          "песня хлеб молоко вода пиво сердце голова рука нога глаз ухо собака кошка лошадь "
          "птица лес поле гора море погода дождь снег солнце луна звезда дорога машина поезд "
          "самолёт велосипед работа деньги время год неделя час минута быстро медленно "
          "красивый некрасивый большой маленький новый старый молодой весёлый грустный "
          "длинный короткий тёплый холодный говорить делать ходить видеть слышать думать "
          "верить есть пить спать писать читать петь танцевать искать найти потерять "
          "пожалуйста спасибо да нет может почему когда где как кто что ничего всё кто-то "
          "никто здесь там сегодня завтра вчера всегда никогда я ты он она мы вы они был была "
          "будет есть что когда но или потому если чтобы уже ещё тоже только очень немного "
          "много щука объявление эхо юг",
    "fr": "bonjour bonsoir matin homme femme enfant ami rivière ville école livre chanson pain "
          "lait eau bière cœur tête main pied œil oreille chien chat cheval oiseau forêt champ "
          "montagne mer temps pluie neige soleil lune étoile route voiture train avion vélo "
          "travail argent année semaine heure minute vite lentement beau laid grand petit "
          "nouveau vieux jeune gai triste long court chaud froid dire faire aller voir entendre "
          "penser croire manger boire dormir écrire lire parler chanter danser chercher trouver "
          "perdre s'il vous plaît merci oui non peut-être pourquoi quand où comment qui quoi "
          "rien tout quelqu'un personne ici là aujourd'hui demain hier toujours jamais je suis "
          "tu es il est nous sommes vous êtes ils sont était sera déjà encore aussi seulement "
          "très peu beaucoup garçon fenêtre château noël naïf où à côté",
    "de": "guten Tag Abend Morgen Mensch Frau Mann Kind Freund Fluss Stadt Schule Buch Lied "
          "Brot Milch Wasser Bier Herz Kopf Hand Fuß Auge Ohr Hund Katze Pferd Vogel Wald Feld "
          "Berg Meer Wetter Regen Schnee Sonne Mond Stern Straße Auto Zug Flugzeug Fahrrad "
          "Arbeit Geld Zeit Jahr Woche Stunde Minute schnell langsam schön hässlich groß klein "
          "neu alt jung fröhlich traurig lang kurz warm kalt sagen machen gehen sehen hören "
          "denken glauben essen trinken schlafen schreiben lesen sprechen singen tanzen suchen "
          "finden verlieren bitte danke ja nein vielleicht warum wann wo wie wer was nichts "
          "alles jemand niemand hier dort heute morgen gestern immer nie ich bin du bist er ist "
          "wir sind ihr seid sie war wird dass wenn aber oder weil ob schon noch auch nur sehr "
          "wenig viel Mädchen Bäume Tür Größe Übung",
}

# Encodings a language is written in, as Python's codecs name them, and as the tool names them.
ENCODINGS = {
    "cp1250": "WINDOWS-1250",
    "iso8859_2": "ISO-8859-2",
    "cp852": "IBM852",
    "cp1251": "WINDOWS-1251",
    "cp1252": "WINDOWS-1252",
    "utf-8": "UTF-8",
}
SIZES = [1, 2, 3, 4, 5, 6, 10, 50, 500]


def subtitles(language, count, rng):
    words = WORDS[language].split()
    texts = []
    for _ in range(count):
        lines = []
        for _ in range(rng.choice([1, 1, 2])):
            line = " ".join(rng.choice(words) for _ in range(rng.randint(3, 7)))
            lines.append(line[0].upper() + line[1:] + rng.choice([".", "?", "!", ",", ""]))
        texts.append(lines)
    return texts


def srt_text(texts):
    out = []
    for k, lines in enumerate(texts, 1):
        start = 1000 + 2500 * k
        out.append("%d\r\n%s --> %s\r\n%s\r\n\r\n" % (k, stamp(start), stamp(start + 2000), "\r\n".join(lines)))
    return "".join(out)


def stamp(ms):
    return "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def run(cli, *args):
    result = subprocess.run([cli, *args], capture_output=True)
    return result.returncode, result.stdout, result.stderr


def encoding_of(cli, path):
    code, out, _ = run(cli, "check", path)
    if code != 0:
        return None
    for line in out.decode("utf-8", "replace").splitlines():
        if line.startswith("encoding: "):
            return line[len("encoding: "):].replace(" with BOM", "")
    return None


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build", "bin", "vorka-srt-cli")
    per_case = int(sys.argv[2]) if len(sys.argv) > 2 else 8
    rng = random.Random(20261213)
    work = tempfile.mkdtemp(prefix="vorka-guess-")
    by_size = defaultdict(lambda: [0, 0, 0, 0, 0])  # files, letters right, name right, unsaveable, flips
    by_encoding = defaultdict(lambda: [0, 0, 0, 0, 0])
    wrong = []
    for language in WORDS:
        for codec, name in ENCODINGS.items():
            for size in SIZES:
                for sample in range(per_case):
                    texts = subtitles(language, size, rng)
                    text = srt_text(texts)
                    if sample % 2:
                        # written by another tool: line feeds alone, so its copy differs outside the texts
                        text = text.replace("\r\n", "\n")
                    try:
                        data = text.encode(codec)
                    except UnicodeEncodeError:
                        continue  # the language cannot be written in this encoding
                    path = os.path.join(work, "in.srt")
                    with open(path, "wb") as f:
                        f.write(data)
                    read_as = encoding_of(cli, path)
                    try:
                        letters = read_as is not None and data.decode(read_as) == text
                    except (UnicodeDecodeError, LookupError):
                        letters = False
                    copy = os.path.join(work, "copy.srt")
                    if os.path.exists(copy):
                        os.remove(copy)
                    saved = run(cli, "copy", path, "-o", copy)[0] == 0
                    flipped = saved and encoding_of(cli, copy) != read_as
                    for row in (by_size[size], by_encoding[name]):
                        row[0] += 1
                        row[1] += letters
                        row[2] += read_as == name
                        row[3] += not saved
                        row[4] += flipped
                    if not letters and len(wrong) < 12:
                        wrong.append("%s %s, %d subtitles: read as %s: %s" % (language, name, size, read_as, texts[0][0]))
    print("subtitles  files  letters right  encoding named  cannot be saved  flips after a copy")
    for size in SIZES:
        files, letters, named, unsaveable, flips = by_size[size]
        print("%9d  %5d  %12.1f%%  %13.1f%%  %15d  %18d" % (size, files, 100.0 * letters / files, 100.0 * named / files, unsaveable, flips))
    print()
    print("encoding       files  letters right  encoding named  cannot be saved  flips after a copy")
    for name in ENCODINGS.values():
        files, letters, named, unsaveable, flips = by_encoding[name]
        print("%-13s  %5d  %12.1f%%  %13.1f%%  %15d  %18d" % (name, files, 100.0 * letters / files, 100.0 * named / files, unsaveable, flips))
    big = [by_size[s] for s in SIZES if s >= 5]
    total = sum(r[0] for r in big)
    print()
    print("from 5 subtitles up: %.1f%% letters right in %d files" % (100.0 * sum(r[1] for r in big) / total, total))
    if wrong:
        print("\nsome files read wrong:")
        for line in wrong:
            print("  " + line)
    subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
