/*
 * Encodes a track to Ogg Vorbis in memory and reads the length back from such bytes. encodeOgg
 * pushes samples through the Vorbis encoder into packets, and the Ogg stream groups those into
 * pages that are appended to the output. oggSeconds lets vorbisfile read the bytes through the mem
 * callbacks, which imitate a seekable file.
 */
#include "tools/content/audio/Ogg.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <stdexcept>

namespace content::audio {

namespace {

// The page points into memory owned by the Ogg stream and is valid only until the next call on it,
// so both parts are copied at once.
void appendPage(std::vector<uint8_t>& out, const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
}

// Borrows the bytes; the vector must outlive the reader and keep its contents.
struct MemReader {
    const std::vector<uint8_t>* bytes;
    size_t pos = 0;
};

// Follows fread: returns whole items, fewer near the end and 0 at the end. The size check avoids
// dividing by zero.
size_t memRead(void* dst, size_t size, size_t count, void* src) {
    auto* m = static_cast<MemReader*>(src);
    size_t want = size * count, left = m->bytes->size() - m->pos;
    size_t n = want < left ? want : left;
    std::memcpy(dst, m->bytes->data() + m->pos, n);
    m->pos += n;
    return size ? n / size : 0;
}

// Seeking exactly to the end is allowed, and vorbisfile does so to find the length. A target
// outside the data returns -1 and leaves the position as it was.
int memSeek(void* src, ogg_int64_t off, int whence) {
    auto* m = static_cast<MemReader*>(src);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                            : static_cast<ogg_int64_t>(m->bytes->size());
    ogg_int64_t p = base + off;
    if (p < 0 || p > static_cast<ogg_int64_t>(m->bytes->size())) return -1;
    m->pos = static_cast<size_t>(p);
    return 0;
}

long memTell(void* src) {
    return static_cast<long>(static_cast<MemReader*>(src)->pos);
}

} // namespace

std::vector<uint8_t> encodeOgg(const Track& track, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, track.channels, kRate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("vorbis encoder set-up failed");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "talvi_content_gen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial number, so it does not vary from run to run.
    ogg_stream_init(&os, 0x7a1f);

    std::vector<uint8_t> out;
    out.reserve(track.frames() / 4);
    ogg_packet hdr, hdrComm, hdrCode;
    vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
    ogg_stream_packetin(&os, &hdr);
    ogg_stream_packetin(&os, &hdrComm);
    ogg_stream_packetin(&os, &hdrCode);
    ogg_page og;
    // Flushing forces the three header packets out now, because Vorbis audio must begin on a fresh
    // page.
    while (ogg_stream_flush(&os, &og) != 0)
        appendPage(out, og);

    const size_t chunk = 4096;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min(chunk, track.frames() - pos);
        // Writing zero samples tells the encoder that the input has ended. 10000 frames go in as
        // 4096, 4096 and 1808, then 0; the loop stops once the page marked end-of-stream has come
        // out.
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                buf[0][i] = std::clamp(track.l[pos + i], -1.f, 1.f);
                // The right channel is read only for stereo, since a mono encoder has just one
                // buffer.
                if (track.channels == 2) buf[1][i] = std::clamp(track.r[pos + i], -1.f, 1.f);
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // One chunk may yield no block or several, so blocks, packets and pages are each drained
        // until none is left.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    appendPage(out, og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // Torn down in reverse order of set-up; vi goes last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

double oggSeconds(const std::vector<uint8_t>& bytes) {
    MemReader src{&bytes};
    OggVorbis_File vf;
    // There is no close callback because vorbisfile does not own the bytes.
    ov_callbacks cb{memRead, memSeek, nullptr, memTell};
    if (ov_open_callbacks(&src, &vf, nullptr, 0, cb) != 0)
        throw std::runtime_error("not an Ogg Vorbis stream");
    double secs = ov_time_total(&vf, -1);
    ov_clear(&vf);
    // ov_time_total reports errors as negative values, so this check catches those as well as an
    // empty stream.
    if (secs <= 0) throw std::runtime_error("Ogg Vorbis stream without length");
    return secs;
}

} // namespace content::audio
