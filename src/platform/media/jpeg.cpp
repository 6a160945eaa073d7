/*
 * Reads JPEG files through libjpeg at a reduced scale, turns them upright by their EXIF
 * orientation, attaches their ICC profile, and writes QImages back as JPEG. The public functions
 * own the file, the libjpeg structure and the error record, while decodeazaJpeg and codeazaJpeg do
 * the work that a fatal error may cut short. Such an error jumps back into the running worker,
 * which returns false, and its caller then cleans up. For this the error record must be prepared
 * and attached before a worker is called.
 */
#include "platform/media/intern.h"
#include "platform/redimensionare.h"

#include <QColorSpace>
#include <QFile>
#include <QTransform>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <jpeglib.h>
}

#include <cmath>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to the
// setjmp of the call that started the work. Only plain C data lives between the two.
struct ErroriJpeg {
    // Must stay the first member: libjpeg knows only this part, and iesireJpegCuEroare casts its
    // address back to the whole record.
    jpeg_error_mgr baza;
    std::jmp_buf salt;
};

[[noreturn]] void iesireJpegCuEroare(j_common_ptr info)
{
    // The 1 makes setjmp return a second time with a nonzero value, which sends the worker down
    // its `return false` branch.
    std::longjmp(reinterpret_cast<ErroriJpeg *>(info->err)->salt, 1);
}

// The application keeps no log; a damaged photo still shows what could be read, as elsewhere.
void mesajJpegIgnorat(j_common_ptr) {}

void pregatesteErroriJpeg(ErroriJpeg &erori)
{
    // Fills in every handler, so the two replacements have to follow it.
    jpeg_std_error(&erori.baza);
    erori.baza.error_exit = iesireJpegCuEroare;
    erori.baza.output_message = mesajJpegIgnorat;
}

// Pixel order of QImage::Format_RGB32 in memory.
constexpr J_COLOR_SPACE spatiuRgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// The EXIF orientation (1 to 8) of an APP1 block, 1 when it states none.
int orientareExif(const JOCTET *date, unsigned lungime)
{
    static const char antet[] = "Exif\0\0";
    // Six bytes of identifier and eight of TIFF header are the least that can be read below.
    if (lungime < 14 || std::memcmp(date, antet, 6) != 0)
        return 1;
    const JOCTET *tiff = date + 6;
    const unsigned n = lungime - 6;
    // "II" means little-endian numbers and "MM" big-endian; both readers below follow this choice.
    const bool mic = tiff[0] == 'I' && tiff[1] == 'I';
    if (!mic && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return 1;
    auto u16 = [&](unsigned la) -> unsigned {
        return mic ? unsigned(tiff[la]) | unsigned(tiff[la + 1]) << 8 : unsigned(tiff[la]) << 8 | unsigned(tiff[la + 1]);
    };
    auto u32 = [&](unsigned la) -> quint64 {
        return mic ? quint64(u16(la)) | quint64(u16(la + 2)) << 16 : quint64(u16(la)) << 16 | quint64(u16(la + 2));
    };
    // The directory's offset counts from the TIFF header, not from the block. Held in 64 bits, an
    // offset near the 32-bit limit cannot wrap in the bounds check that follows.
    const quint64 ifd = u32(4);
    if (ifd + 2 > n)
        return 1;
    const unsigned intrari = u16(unsigned(ifd));
    for (unsigned i = 0; i < intrari; ++i) {
        // A two-byte count comes before entries of 12 bytes each: with the directory at 8, the
        // second entry starts at 8 + 2 + 12 = 22.
        const quint64 la = ifd + 2 + quint64(i) * 12;
        if (la + 12 > n)
            return 1;
        // Orientation, a SHORT.
        if (u16(unsigned(la)) == 0x0112 && u16(unsigned(la) + 2) == 3) {
            // A SHORT sits in the first two bytes of the four-byte value field in either byte
            // order, so the same offset serves both.
            const unsigned valoare = u16(unsigned(la) + 8);
            return valoare >= 1 && valoare <= 8 ? int(valoare) : 1;
        }
    }
    return 1;
}

// What the decoder reports besides the pixels. It lives in the caller, so its contents outlast a
// jump out of decodeazaJpeg.
struct DecodareJpeg {
    int latime = 0;
    int inaltime = 0;
    int orientare = 1;
    // Allocated with malloc by libjpeg and not released with the decompressor; the caller frees
    // it, also after a failed decode.
    JOCTET *icc = nullptr;
    unsigned lungimeIcc = 0;
};

// Decodes into `imagine` at the smallest reduced scale whose longer side still reaches
// `laturaMaxima`. False on a fatal error or a picture this path leaves to the general reader.
// No object with a destructor may be created here after the setjmp.
bool decodeazaJpeg(jpeg_decompress_struct &info, ErroriJpeg &erori, const uchar *date, qint64 marime,
                   int laturaMaxima, QImage &imagine, DecodareJpeg &rezultat)
{
    // Set before the first libjpeg call, since even creating the decompressor can end in
    // error_exit.
    if (setjmp(erori.salt))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, date, static_cast<unsigned long>(marime));
    // Without this request, made before the header is read, libjpeg drops these blocks: APP1
    // carries EXIF and APP2 the ICC profile.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xffff);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xffff);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    // libjpeg does not convert CMYK or YCCK to RGB.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK || info.image_width == 0
        || info.image_height == 0)
        return false;
    rezultat.latime = int(info.image_width);
    rezultat.inaltime = int(info.image_height);

    // APP1 is also used for other data such as XMP, for which orientareExif returns 1, so the
    // search goes on to the next block.
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            rezultat.orientare = orientareExif(m->data, m->data_length);
            if (rezultat.orientare != 1)
                break;
        }
    }
    jpeg_read_icc_profile(&info, &rezultat.icc, &rezultat.lungimeIcc);

    const unsigned lunga = std::max(info.image_width, info.image_height);
    info.scale_num = 8;
    info.scale_denom = 8;
    if (laturaMaxima > 0 && lunga > unsigned(laturaMaxima)) {
        // The sum rounds up as libjpeg does. For a longer side of 4032 and a limit of 1000, m = 1
        // gives 504, too small, and m = 2 gives 1008, so the picture is decoded at 2/8.
        for (unsigned m = 1; m <= 8; ++m) {
            if ((lunga * m + 7) / 8 >= unsigned(laturaMaxima)) {
                info.scale_num = m;
                break;
            }
        }
    }
    info.out_color_space = spatiuRgb32;
    jpeg_start_decompress(&info);
    // The output size is read after the start, when libjpeg has worked it out from the scale.
    imagine = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (imagine.isNull()) {
        jpeg_abort_decompress(&info);
        return false;
    }
    // Rows are decoded straight into the picture. libjpeg may deliver fewer than asked, so each
    // round resumes from output_scanline.
    JSAMPROW randuri[16];
    while (info.output_scanline < info.output_height) {
        const unsigned inceput = info.output_scanline;
        const unsigned cate = std::min<unsigned>(16, info.output_height - inceput);
        for (unsigned i = 0; i < cate; ++i)
            randuri[i] = imagine.scanLine(int(inceput + i));
        if (jpeg_read_scanlines(&info, randuri, cate) == 0)
            break;
    }
    jpeg_finish_decompress(&info);
    return true;
}

QImage orientatDupaExif(const QImage &imagine, int orientare)
{
    // Positive angles turn clockwise. Orientations 5 and 7 pair a quarter turn with a mirroring:
    // for 5, the pixel at (x, y) ends at (y, x). From 5 up, width and height trade places.
    auto rotit = [&](qreal grade) { return imagine.transformed(QTransform().rotate(grade)); };
    switch (orientare) {
    case 2:
        return imagine.mirrored(true, false);
    case 3:
        return rotit(180);
    case 4:
        return imagine.mirrored(false, true);
    case 5:
        return rotit(90).mirrored(true, false);
    case 6:
        return rotit(90);
    case 7:
        return rotit(90).mirrored(false, true);
    case 8:
        return rotit(270);
    default:
        return imagine;
    }
}

bool codeazaJpeg(jpeg_compress_struct &info, ErroriJpeg &erori, std::FILE *fisier, const QImage &imagine,
                 int calitate)
{
    if (setjmp(erori.salt))
        return false;
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, fisier);
    info.image_width = JDIMENSION(imagine.width());
    info.image_height = JDIMENSION(imagine.height());
    // Four bytes per pixel, the fourth being ignored, so an alpha channel does not reach the file.
    info.input_components = 4;
    info.in_color_space = spatiuRgb32;
    // The defaults depend on in_color_space and reset the quality tables, so this call stands
    // between the two.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, calitate, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg asks for writable rows but only reads them when compressing; constScanLine keeps
        // the QImage from making a copy of its own.
        auto *rand = const_cast<JSAMPROW>(imagine.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &rand, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

namespace Jpeg::Intern {

std::optional<QImage> citesteRedus(const QString &cale, int laturaMaxima)
{
    QFile fisier(cale);
    if (!fisier.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Peeking leaves the position at the start, so readAll still returns the whole file.
    const QByteArray inceput = fisier.peek(3);
    if (inceput.size() < 3 || inceput != QByteArrayLiteral("\xff\xd8\xff"))
        return std::nullopt;
    // Read, not mapped: a photo on a network share that shrinks meanwhile must not bring the
    // application down.
    const QByteArray continut = fisier.readAll();
    const auto *date = reinterpret_cast<const uchar *>(continut.constData());

    jpeg_decompress_struct info;
    // Cleared before `err` is set, which it would otherwise wipe. The zeros also let the destroy
    // call work if creation failed early.
    std::memset(&info, 0, sizeof info);
    ErroriJpeg erori;
    pregatesteErroriJpeg(erori);
    info.err = &erori.baza;
    QImage imagine;
    DecodareJpeg rezultat;
    const bool reusit = decodeazaJpeg(info, erori, date, continut.size(), laturaMaxima, imagine, rezultat);
    // Reached after success and failure alike, because a fatal error ends as an ordinary false
    // return.
    jpeg_destroy_decompress(&info);
    QByteArray icc;
    if (rezultat.icc) {
        icc = QByteArray(reinterpret_cast<const char *>(rezultat.icc), qsizetype(rezultat.lungimeIcc));
        std::free(rezultat.icc);
    }
    if (!reusit || imagine.isNull())
        return std::nullopt;

    // The stored size, not the reduced one, sets the proportions; before any turn, since the
    // longer side is the same either way.
    if (laturaMaxima > 0) {
        const int latime = rezultat.latime;
        const int inaltime = rezultat.inaltime;
        const int lunga = std::max(latime, inaltime);
        if (lunga > laturaMaxima) {
            // The decode at eighths only comes close: 4032x3024 with a limit of 1000 arrives as
            // 1008x756 and is scaled here to 1000x750.
            const double factor = double(laturaMaxima) / lunga;
            const QSize tinta(std::max(1, int(std::lround(latime * factor))), std::max(1, int(std::lround(inaltime * factor))));
            if (imagine.size() != tinta)
                imagine = Redimensionare::scalata(imagine, tinta);
        }
    }
    imagine = orientatDupaExif(imagine, rezultat.orientare);
    if (!icc.isEmpty()) {
        // The profile is only attached and the pixel values stay as they are; data that makes no
        // valid colour space is ignored.
        const QColorSpace spatiu = QColorSpace::fromIccProfile(icc);
        if (spatiu.isValid())
            imagine.setColorSpace(spatiu);
    }
    return imagine;
}

bool scrie(const QImage &imagine, const QString &cale, int calitate)
{
    // These three formats share the byte order given to libjpeg as spatiuRgb32; a picture in
    // another format is refused, not converted.
    const QImage::Format format = imagine.format();
    if (imagine.isNull()
        || (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
            && format != QImage::Format_ARGB32_Premultiplied))
        return false;
    std::FILE *fisier = std::fopen(QFile::encodeName(cale).constData(), "wb");
    if (!fisier)
        return false;
    jpeg_compress_struct info;
    std::memset(&info, 0, sizeof info);
    ErroriJpeg erori;
    pregatesteErroriJpeg(erori);
    info.err = &erori.baza;
    const bool reusit = codeazaJpeg(info, erori, fisier, imagine, calitate);
    jpeg_destroy_compress(&info);
    // Closing writes out what is still buffered, so a full disk may show only here; the file is
    // closed even when coding failed.
    const bool inchis = std::fclose(fisier) == 0;
    return reusit && inchis;
}

} // namespace Jpeg::Intern
