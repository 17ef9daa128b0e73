/*
 * Encodes float channels to an Ogg Vorbis file and decodes such a file back to floats. When
 * writing, samples pass in chunks through the Vorbis analysis state, come out as packets, and are
 * gathered into Ogg pages that go to disk. The three header packets must be written before the
 * audio, and an end-of-stream mark must follow it. Reading appends decoded pieces to one buffer
 * per channel until the stream ends.
 */
#include "ogg.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>

namespace synth {

namespace {

// With `flush` set, a partly filled page is forced out too; otherwise its packets stay in `os` for
// a later call.
bool writePages(ogg_stream_state& os, std::FILE* f, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
    if (std::fwrite(page.header, 1, page.header_len, f) != size_t(page.header_len) ||
        std::fwrite(page.body, 1, page.body_len, f) != size_t(page.body_len))
      return false;
  }
  return true;
}

// Hands every finished block to the stream and writes the pages that fill.
bool drain(vorbis_dsp_state& vd, vorbis_block& vb, ogg_stream_state& os, std::FILE* f) {
  ogg_packet packet;
  while (vorbis_analysis_blockout(&vd, &vb) == 1) {
    vorbis_analysis(&vb, nullptr);
    vorbis_bitrate_addblock(&vb);
    while (vorbis_bitrate_flushpacket(&vd, &packet)) {
      ogg_stream_packetin(&os, &packet);
      if (!writePages(os, f, false)) return false;
    }
  }
  return true;
}

}  // namespace

uint32_t streamSerial(const std::string& name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

bool writeOgg(const std::string& path, const std::vector<const Buf*>& channels, uint32_t serial) {
  const int ch = static_cast<int>(channels.size());
  // An empty list throws here, before any codec state exists; the first channel's length governs
  // how much is read from all of them.
  const size_t frames = channels.at(0)->size();
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, ch, kRate, kOggQuality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // Clearing the top bit keeps the serial a non-negative int: 2166136261 becomes 18652613.
  ogg_stream_init(&os, static_cast<int>(serial & 0x7FFFFFFF));

  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f != nullptr;
  if (ok) {
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ok = writePages(os, f, true);  // the audio starts on a page of its own
  }
  constexpr size_t kChunk = 4096;
  for (size_t start = 0; ok && start < frames; start += kChunk) {
    // 10000 frames go in as 4096, 4096 and 1808. `n` is never 0 here, which matters because a
    // count of 0 ends the stream.
    const size_t n = std::min(kChunk, frames - start);
    float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (int c = 0; c < ch; ++c)
      for (size_t i = 0; i < n; ++i) buffer[c][i] = (*channels[c])[start + i];
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    ok = drain(vd, vb, os, f);
  }
  if (ok) {
    vorbis_analysis_wrote(&vd, 0);  // end of stream
    ok = drain(vd, vb, os, f) && writePages(os, f, true);
  }
  // Closing can still fail while writing buffered data, so it counts towards the result.
  if (f && std::fclose(f) != 0) ok = false;
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  // Goes last because `vd` refers to `vi`.
  vorbis_info_clear(&vi);
  return ok;
}

bool readOgg(const std::string& path, std::vector<Buf>& channels) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  const vorbis_info* vi = ov_info(&vf, -1);
  channels.assign(static_cast<size_t>(vi->channels), Buf());
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      return false;
    }
    if (n == 0) break;
    // `pcm` points at the decoder's own memory, so the samples are copied before the next read.
    for (size_t c = 0; c < channels.size(); ++c)
      channels[c].insert(channels[c].end(), pcm[c], pcm[c] + n);
  }
  ov_clear(&vf);
  return true;
}

}  // namespace synth
