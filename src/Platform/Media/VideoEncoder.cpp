#include "Platform/Media/VideoEncoder.h"

#include <algorithm>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "Platform/Media/detail/MediaHandles.h"

namespace Platform {

using namespace detail;

struct VideoEncoder::Streams {
    AVFormatContext* container = nullptr;
    bool fileOpen = false;
    bool headerWritten = false;
    CodecPtr video, audio;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    FramePtr picture{av_frame_alloc()};
    FramePtr sound{av_frame_alloc()};
    std::unique_ptr<AVPacket, PacketFreer> packet{av_packet_alloc()};
    std::unique_ptr<SwsContext, ScalerFreer> scaler;
    std::vector<float> pendingSound;  // interleaved, less than one encoder frame
    std::int64_t soundSamplesOut = 0;
    int channels = 0;

    ~Streams() {
        if (fileOpen) avio_closep(&container->pb);
        avformat_free_context(container);
    }

    /// Sends a frame (nullptr to flush) and writes every packet the encoder gives back.
    bool Encode(AVCodecContext& codec, AVStream& stream, AVFrame* frame, std::string& error) {
        if (const int code = avcodec_send_frame(&codec, frame); code < 0) {
            error = std::string("the ") + codec.codec->name + " encoder refused a frame: " + MediaErrorText(code);
            return false;
        }
        while (true) {
            const int code = avcodec_receive_packet(&codec, packet.get());
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
            if (code < 0) {
                error = std::string("the ") + codec.codec->name + " encoder failed: " + MediaErrorText(code);
                return false;
            }
            av_packet_rescale_ts(packet.get(), codec.time_base, stream.time_base);
            packet->stream_index = stream.index;
            if (const int written = av_interleaved_write_frame(container, packet.get()); written < 0) {
                error = "writing failed: " + MediaErrorText(written);
                return false;
            }
        }
    }

    /// Encodes whole encoder frames of the pending sound; with flush, the rest padded with silence.
    bool EncodeSound(bool flush, std::string& error) {
        const int frameSize = audio->frame_size > 0 ? audio->frame_size : 1024;
        const std::size_t wanted = static_cast<std::size_t>(frameSize) * channels;
        while (pendingSound.size() >= wanted || (flush && !pendingSound.empty())) {
            pendingSound.resize(std::max(pendingSound.size(), wanted), 0.0f);
            if (av_frame_make_writable(sound.get()) < 0) {
                error = "no room for sound";
                return false;
            }
            // Interleaved in, one plane per channel out.
            for (int c = 0; c < channels; ++c) {
                float* plane = reinterpret_cast<float*>(sound->data[c]);
                for (int i = 0; i < frameSize; ++i) plane[i] = pendingSound[static_cast<std::size_t>(i) * channels + c];
            }
            sound->pts = soundSamplesOut;
            soundSamplesOut += frameSize;
            pendingSound.erase(pendingSound.begin(), pendingSound.begin() + static_cast<std::ptrdiff_t>(wanted));
            if (!Encode(*audio, *audioStream, sound.get(), error)) return false;
        }
        return true;
    }
};

VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

bool VideoEncoder::Open(const std::string& path, const Options& options, std::string& error) {
    // The libraries' own chatter (the sound encoder's figures) stays off the console.
    av_log_set_level(AV_LOG_FATAL);
    path_ = path;
    framesWritten_ = 0;
    auto fail = [&](const std::string& why) {
        error = path + ": " + why;
        streams_.reset();
        return false;
    };
    auto s = std::make_unique<Streams>();
    if (avformat_alloc_output_context2(&s->container, nullptr, "mp4", path.c_str()) < 0 || !s->container)
        return fail("no MP4 writer");
    s->container->flags |= AVFMT_FLAG_BITEXACT;
    const bool globalHeader = (s->container->oformat->flags & AVFMT_GLOBALHEADER) != 0;

    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!videoCodec) return fail("no MPEG-4 video encoder");
    s->video.reset(avcodec_alloc_context3(videoCodec));
    AVCodecContext& v = *s->video;
    v.width = options.width;
    v.height = options.height;
    v.time_base = AVRational{1, options.frameRate};
    v.framerate = AVRational{options.frameRate, 1};
    v.pix_fmt = AV_PIX_FMT_YUV420P;
    v.bit_rate = options.bitRate;
    v.gop_size = options.frameRate;
    v.max_b_frames = 0;
    v.thread_count = 1;
    v.flags |= AV_CODEC_FLAG_BITEXACT;
    if (globalHeader) v.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int code = avcodec_open2(&v, videoCodec, nullptr); code < 0)
        return fail("the video encoder can't start: " + MediaErrorText(code));
    s->videoStream = avformat_new_stream(s->container, nullptr);
    s->videoStream->time_base = v.time_base;
    s->videoStream->avg_frame_rate = v.framerate;
    avcodec_parameters_from_context(s->videoStream->codecpar, &v);

    s->picture->format = v.pix_fmt;
    s->picture->width = v.width;
    s->picture->height = v.height;
    if (av_frame_get_buffer(s->picture.get(), 0) < 0) return fail("no room for pictures");
    s->scaler.reset(sws_getContext(v.width, v.height, AV_PIX_FMT_RGBA, v.width, v.height, v.pix_fmt,
                                   SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr));
    if (!s->scaler) return fail("no colour conversion for pictures");

    if (options.sampleRate > 0) {
        const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!audioCodec) return fail("no AAC sound encoder");
        s->audio.reset(avcodec_alloc_context3(audioCodec));
        AVCodecContext& a = *s->audio;
        s->channels = std::clamp(options.channels, 1, 2);
        av_channel_layout_default(&a.ch_layout, s->channels);
        a.sample_rate = options.sampleRate;
        a.sample_fmt = AV_SAMPLE_FMT_FLTP;
        a.bit_rate = 128'000;
        a.time_base = AVRational{1, options.sampleRate};
        a.flags |= AV_CODEC_FLAG_BITEXACT;
        if (globalHeader) a.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (const int code = avcodec_open2(&a, audioCodec, nullptr); code < 0)
            return fail("the sound encoder can't start: " + MediaErrorText(code));
        s->audioStream = avformat_new_stream(s->container, nullptr);
        s->audioStream->time_base = a.time_base;
        avcodec_parameters_from_context(s->audioStream->codecpar, &a);
        s->sound->format = a.sample_fmt;
        s->sound->nb_samples = a.frame_size > 0 ? a.frame_size : 1024;
        av_channel_layout_copy(&s->sound->ch_layout, &a.ch_layout);
        s->sound->sample_rate = a.sample_rate;
        if (av_frame_get_buffer(s->sound.get(), 0) < 0) return fail("no room for sound");
    }

    if (const int code = avio_open(&s->container->pb, path.c_str(), AVIO_FLAG_WRITE); code < 0)
        return fail("can't be written: " + MediaErrorText(code));
    s->fileOpen = true;
    if (const int code = avformat_write_header(s->container, nullptr); code < 0)
        return fail("the MP4 header can't be written: " + MediaErrorText(code));
    s->headerWritten = true;
    streams_ = std::move(s);
    return true;
}

bool VideoEncoder::AddFrame(std::span<const std::uint8_t> rgba, std::string& error) {
    if (!streams_) {
        error = path_ + ": not open";
        return false;
    }
    Streams& s = *streams_;
    AVCodecContext& v = *s.video;
    if (rgba.size() != static_cast<std::size_t>(v.width) * v.height * 4) {
        error = path_ + ": picture " + std::to_string(framesWritten_) + ": expected " + std::to_string(v.width) + " x " +
                std::to_string(v.height) + " RGBA pixels";
        return false;
    }
    if (av_frame_make_writable(s.picture.get()) < 0) {
        error = path_ + ": no room for pictures";
        return false;
    }
    const std::uint8_t* planes[1] = {rgba.data()};
    const int strides[1] = {v.width * 4};
    sws_scale(s.scaler.get(), planes, strides, 0, v.height, s.picture->data, s.picture->linesize);
    s.picture->pts = framesWritten_++;
    if (!s.Encode(v, *s.videoStream, s.picture.get(), error)) {
        error = path_ + ": " + error;
        return false;
    }
    return true;
}

bool VideoEncoder::AddAudio(std::span<const float> samples, std::string& error) {
    if (!streams_ || !streams_->audio) {
        error = path_ + ": has no sound track";
        return false;
    }
    Streams& s = *streams_;
    s.pendingSound.insert(s.pendingSound.end(), samples.begin(), samples.end());
    if (!s.EncodeSound(false, error)) {
        error = path_ + ": " + error;
        return false;
    }
    return true;
}

bool VideoEncoder::Finish(std::string& error) {
    if (!streams_) {
        error = path_ + ": not open";
        return false;
    }
    Streams& s = *streams_;
    bool ok = s.Encode(*s.video, *s.videoStream, nullptr, error);
    if (ok && s.audio) ok = s.EncodeSound(true, error) && s.Encode(*s.audio, *s.audioStream, nullptr, error);
    if (ok) {
        if (const int code = av_write_trailer(s.container); code < 0) {
            error = "the MP4 index can't be written: " + MediaErrorText(code);
            ok = false;
        }
    }
    if (!ok) error = path_ + ": " + error;
    streams_.reset();
    return ok;
}

} // namespace Platform
