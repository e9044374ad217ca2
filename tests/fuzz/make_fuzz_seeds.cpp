// Writes the fuzz targets' seed corpora: a few small files of each kind,
// well formed and in the varieties the readers must take.
//
//   make_fuzz_seeds FOLDER   (makes FOLDER/<target>/ for each target)

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ExifJpeg.h"
#include "HostilePictures.h"
#include "demo/GifWriter.h"
#include "demo/MidiWriter.h"
#include "music/KeptSound.h"

#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {

using tavorine::MidiWriter;

// Set by main before the first seed is written; the corpus paths are built from it.
QDir folder;

// Makes the target's folder if it is not there and writes one file, replacing an older one of that
// name. A failed open or a short write ends the program with status 1, so a corpus with a broken
// file does not pass for a complete one.
void seed(const char* target, const char* name, const QByteArray& bytes)
{
    folder.mkpath(QLatin1String(target));
    QFile file(folder.filePath(QLatin1String(target) + QLatin1Char('/') + QLatin1String(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// The QByteArray constructor copies the bytes, so the result outlives the local vector.
QByteArray bytesOf(const MidiWriter& writer)
{
    const std::vector<unsigned char> bytes = writer.bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QByteArray encoded(const QImage& image, const char* format, bool rotated = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // The writer records the rotation as metadata and leaves the pixels as they are, so it is the
    // reader that has to turn the picture.
    if (rotated)
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
    writer.write(image);
    return bytes;
}

// Covers the line endings CRLF, lone CR and LF, and text with a byte order mark as well as text
// that is not UTF-8.
void infoFiles()
{
    seed("info_file", "crlf", "Title\r\nAuthor\r\nCompany\r\nwww.example.org\r\nme@example.org\r\n1.0\r\n\r\nicon.png\r\n3\r\n12\r\n");
    seed("info_file", "cr", "Title\rAuthor\rCompany\r\r\r1.0\r\r\r5\r4");
    // The literal is split after the byte order mark because a hex escape takes every hex digit
    // that follows, and the C, a and f of the next word are hex digits.
    seed("info_file", "utf8", "\xef\xbb\xbf" "Caf\xc3\xa9\nna\xc3\xafve\n");
    // The byte 0xE9 followed by a space is not valid UTF-8, so a reader has to cope with a
    // single-byte encoding here.
    seed("info_file", "windows1252", "Caf\xe9 \x80\r\n\x93quoted\x94\r\n");
}

void tunes()
{
    MidiWriter plain(480);
    plain.note(0, 0, 470, 0, 60, 100);
    plain.note(0, 480, 470, 0, 64, 100);
    seed("midi_check", "format0", bytesOf(plain));

    MidiWriter parts(96);
    parts.tempo(0, 0, 400000);
    parts.tempo(0, 192, 600000);
    // addTrack returns the number that the later calls pass first, so the tempo changes stay on
    // track 0 and the notes go to the new track.
    const int second = parts.addTrack();
    parts.programChange(second, 0, 1, 19);
    parts.controlChange(second, 0, 1, 7, 90);
    parts.note(second, 10, 200, 1, 48, 80);
    parts.endAt(second, 400);
    seed("midi_check", "format1", bytesOf(parts));
}

void pictures()
{
    QImage image(8, 6, QImage::Format_RGB32);
    // The factors keep each channel within a byte: x * 30 reaches 210 at x = 7, and y * 40 reaches
    // 200 at y = 5.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 40, 128));
    // Only the PNG seed uses this copy. RGB32 has no alpha, and the one clear pixel gives the file
    // transparency that a decoder must carry through.
    QImage clear = image.convertToFormat(QImage::Format_ARGB32);
    clear.setPixel(0, 0, qRgba(0, 0, 0, 0));
    seed("picture_loader", "png", encoded(clear, "png"));
    seed("picture_loader", "jpeg", encoded(image, "jpeg"));
    seed("picture_loader", "jpeg-rotated", encoded(image, "jpeg", true));
    seed("picture_loader", "bmp", encoded(image, "bmp"));
    // Qt reads GIF but has no writer for it, hence the separate encoder.
    seed("picture_loader", "gif", tavorine::encodeGif(image));

    // Larger than the target's screen: PNGs of every kind read a row at a
    // time, JPEGs sized from their header.
    using tavorine::test::PngColour;
    // Depths of 1 and 2 bits go with palette and grey, since PNG allows red, green and blue
    // samples only at 8 or 16 bits. The last recipe alone sets the final flag, for interlacing.
    const struct {
        const char* name;
        tavorine::test::PngRecipe png;
    } pngs[] = {
        {"png-16-rgba", {QSize(700, 500), 16, PngColour::Rgba, QColor(10, 20, 200, 100)}},
        {"png-1-palette", {QSize(700, 500), 1, PngColour::Palette, Qt::green}},
        {"png-2-grey", {QSize(700, 500), 2, PngColour::Grey, Qt::gray}},
        {"png-8-interlaced", {QSize(700, 500), 8, PngColour::Rgb, Qt::red, true}},
    };
    for (const auto& png : pngs) {
        // writePng takes a path and so bypasses seed(); the folder is made here in the same way.
        folder.mkpath(QStringLiteral("picture_loader"));
        tavorine::test::writePng(folder.filePath(QStringLiteral("picture_loader/") + QLatin1String(png.name)), png.png);
    }
    using tavorine::test::Sampling;
    // The second argument is true for a progressive JPEG and false for a baseline one, as the seed
    // names in pictureHeaders() show.
    seed("picture_loader", "jpeg-claiming-9000", tavorine::test::jpegClaiming(QSize(9000, 9000), true, Sampling::Full444));
    seed("picture_loader", "jpeg-claiming-2000", tavorine::test::jpegClaiming(QSize(2000, 1500), false, Sampling::Half420));
}

// Drawings naming the FIFO beside them, and headers that claim much.
void pictureHeaders()
{
    using tavorine::test::svgNaming;
    using tavorine::test::Sampling;
    // The target puts the path of its FIFO in their place.
    const QString fifo = QStringLiteral("@FIFO@");
    seed("picture_header", "svg", svgNaming(fifo));
    // Differs from the plain drawing in two ways: an XML declaration comes first, and the FIFO is
    // named by a file URL.
    seed("picture_header", "svg-declared", "<?xml version=\"1.0\"?>\n" + svgNaming(QStringLiteral("file://") + fifo));
    // Each side still fits a 32-bit int, whose largest value is 2147483647, but their product is
    // far beyond it.
    seed("picture_header", "svgz", tavorine::test::gzipped(svgNaming(fifo, QSize(2000000000, 2000000000))));
    seed("picture_header", "jpeg-progressive", tavorine::test::jpegClaiming(QSize(30000, 30000), true, Sampling::Full444));
    seed("picture_header", "jpeg-baseline", tavorine::test::jpegClaiming(QSize(30000, 20000), false, Sampling::Half420));
    // With a 64-bit pixel format Qt writes 16 bits per channel; the 8-bit formats used above would
    // not give such a file.
    QImage image(8, 6, QImage::Format_RGBA64);
    image.fill(Qt::blue);
    seed("picture_header", "png-16", encoded(image, "png"));
}

void photos()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::gray);
    // One set of tags is reused and added to as the seeds go on: the first has the original date
    // alone, the later ones also have dateTime and the other byte order. Reordering the calls
    // changes what the seeds contain.
    tavorine::test::ExifTags tags;
    tags.orientation = 6;
    // This is the form the target insists on: 19 characters, a colon at index 4 and a space at
    // index 10.
    tags.dateTimeOriginal = "2021:07:04 15:30:00";
    seed("exif_date", "little-endian", tavorine::test::jpegWithExif(image, tags));
    tags.bigEndian = true;
    tags.dateTime = "2022:01:01 10:00:00";
    seed("exif_date", "big-endian", tavorine::test::jpegWithExif(image, tags));
    seed("exif_date", "png", tavorine::test::pngWithExif(image, tags));
    seed("exif_date", "webp", tavorine::test::webpWithExif(image, tags));
    // The same PNG also serves the chunk walk, which thereby meets an EXIF chunk among the usual
    // ones.
    seed("png_integrity", "exif", tavorine::test::pngWithExif(image, tags));
}

// The information file, a picture and a tune of equal length, one after
// the other, as the package check's target cuts its input.
void packages()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QByteArray picture = encoded(image, "png");
    MidiWriter tune(480);
    tune.note(0, 0, 470, 0, 60, 100);
    QByteArray info = "Show\r\nMe\r\nUs\r\nweb\r\nmail\r\n1.0\r\n\r\nshow.1\r\n3\r\n1\r\n";
    QByteArray midi = bytesOf(tune);
    // The target cuts at a third and two thirds of the size, so the parts must be equally long. If
    // the longest were 130 bytes, the 46-byte information file would get 84 newlines, and the
    // 390-byte seed would be cut at 130 and 260.
    const qsizetype longest = std::max({info.size(), picture.size(), midi.size()});
    // The padding suits each part: text gets empty lines at its end, while the tune and the
    // picture get zero bytes after their own data.
    info.append(QByteArray(longest - info.size(), '\n'));
    midi.append(QByteArray(longest - midi.size(), '\0'));
    seed("package_check", "sound", info + picture + QByteArray(longest - picture.size(), '\0') + midi);
}

void settingsFiles()
{
    seed("settings_file", "written",
         "[Configuration]\nTVRdir=/home/user/shows\nSSname=test\nSSspeed=4\nTVRsound=1\nTVRcombo=0\n");
    // The doubled backslashes put the escapes into the file as text, such as a backslash, an x and
    // four digits, so that decoding them is left to the settings reader.
    seed("settings_file", "quoted", "[Configuration]\nTVRdir=\"/a, /b\"\nSSname=\\x5199\\x771f\n[Other]\nkey=@Variant(\\0)\n");
    // Damaged on purpose: a section header without its bracket, a line without an equals sign, and
    // a last header cut off before any newline, with a proper section between them.
    seed("settings_file", "hand edited", "; comment\n[Configuration\nnonsense\n[Configuration]\nTVRdir=/a,/b\n[broken");
}

void idleConfig()
{
    seed("idle_config", "time", "5m");
    // gsettings prints an unsigned value with its type in front, so the number is the second word.
    seed("idle_config", "gsettings", "uint32 300\n");
    seed("idle_config", "screen locker", "[Daemon]\nAutolock=true\nTimeout=10\n[Greeter][Wallpaper]\nImage=x\n");
    // The nested group is the one the target asks for as "AC][DPMSControl". The [$i] suffix is
    // KConfig's mark for a locked key and has to be told apart from the key's name.
    seed("idle_config", "power profiles", "[AC]\nicon=battery-charging\n\n[AC][DPMSControl]\nidleTime[$i]=600\n");
}

// A kept sound as the cache writes it, of a tone over two chunks, and the
// raw frames that the target keeps and reads back itself.
void keptSounds()
{
    // 70000 frames of two samples each.
    std::vector<std::int16_t> tone(2 * 70000);
    // Both channels get the same sine. Its peak of 8000 is well inside the 16-bit range, and one
    // wave takes about 126 frames, or some 350 Hz at 44100 frames a second.
    for (std::size_t frame = 0; frame < tone.size() / 2; ++frame)
        tone[2 * frame] = tone[2 * frame + 1] = std::int16_t(8000 * std::sin(double(frame) / 20));
    // The first 2000 frames, 8000 bytes. With the leading K the seed has 8001 bytes, from which
    // the target gets (8001 - 1) / 4 = 2000 frames again.
    QByteArray raw(reinterpret_cast<const char*>(tone.data()), qsizetype(2000 * 4));
    seed("kept_sound", "frames", QByteArray("K") + raw);

    // A writable array, because mkdtemp puts the real name in place of the X's.
    char scratch[] = "/tmp/make_fuzz_seeds.XXXXXX";
    if (!::mkdtemp(scratch)) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot make a scratch folder\n");
        std::exit(1);
    }
    const int dir = ::open(scratch, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    auto writer = tavorine::KeptSoundWriter::create(dir, "tone", tavorine::KeptSoundHeader::Key{}, 44100);
    // The count passed to finish is tone.size() / 4 = 35000, half the frames, the same proportion
    // as in the fuzz target.
    if (!writer || !writer->append(tone.data(), int(tone.size() / 2)) || !writer->finish(tone.size() / 4)) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot keep a sound in %s\n", scratch);
        std::exit(1);
    }
    // Ends the writer before the file is read back, so that nothing of it is still pending.
    writer.reset();
    QFile kept(QString::fromLocal8Bit(scratch) + QStringLiteral("/tone"));
    kept.open(QIODevice::ReadOnly);
    seed("kept_sound", "tone", kept.readAll());
    // rmdir removes only an empty folder, so the file has to go first.
    kept.remove();
    ::close(dir);
    ::rmdir(scratch);
}

}  // namespace

int main(int argc, char** argv)
{
    // Comes before the argument count is checked, because Qt removes the options it knows from
    // argv: "-platform offscreen FOLDER" still leaves argc at 2.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    // Must precede the calls below, which write under this folder. Their own order does not
    // matter, as no two write the same file.
    folder = QDir(QString::fromLocal8Bit(argv[1]));
    infoFiles();
    tunes();
    pictures();
    pictureHeaders();
    photos();
    packages();
    settingsFiles();
    idleConfig();
    keptSounds();
    return 0;
}
