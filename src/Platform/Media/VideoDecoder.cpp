#include "Platform/Media/VideoDecoder.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "Platform/Audio/AudioClip.h"
#include "Platform/Media/detail/MediaHandles.h"

namespace Platform {
namespace {

using namespace Platform::detail;

/// Opens the file's container and reads its stream list.
FormatPtr OpenContainer(const std::string& path, std::string& error) {
    // The libraries' own chatter stays off the console: failures are reported here, in one line.
    av_log_set_level(AV_LOG_FATAL);
    AVFormatContext* raw = nullptr;
    if (const int code = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); code < 0) {
        error = path + ": can't be opened as a video: " + MediaErrorText(code);
        return nullptr;
    }
    FormatPtr container(raw);
    if (const int code = avformat_find_stream_info(container.get(), nullptr); code < 0) {
        error = path + ": its streams can't be read: " + MediaErrorText(code);
        return nullptr;
    }
    return container;
}

/// A decoder for the container's best stream of that kind; nullptr (and no error) when it has none.
CodecPtr OpenStream(AVFormatContext& container, AVMediaType kind, int& index, const std::string& path,
                    std::string& error) {
    const AVCodec* codec = nullptr;
    index = av_find_best_stream(&container, kind, -1, -1, &codec, 0);
    if (index < 0) {
        if (index != AVERROR_STREAM_NOT_FOUND)
            error = path + ": stream: no decoder for its " + av_get_media_type_string(kind) + " stream";
        return nullptr;
    }
    CodecPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder ||
        avcodec_parameters_to_context(decoder.get(), container.streams[index]->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        error = path + ": stream " + std::to_string(index) + ": its " + codec->name + " decoder can't start";
        return nullptr;
    }
    return decoder;
}

/// Seconds of a stream time stamp.
double Seconds(std::int64_t stamp, AVRational base) {
    return stamp == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(stamp) * av_q2d(base);
}

} // namespace

struct VideoDecoder::Streams {
    FormatPtr container;
    CodecPtr video;
    int videoIndex = -1;
    bool hasAudio = false;
    FramePtr frame{av_frame_alloc()};
    PacketPtr packet{av_packet_alloc()};
    std::unique_ptr<SwsContext, ScalerFreer> scaler;
    bool flushing = false;   // the file has been read to its end; the decoder gives what it holds
    bool ended = false;
    std::int64_t picturesOut = 0;

    /// The next decoded picture into frame; false at the end.
    bool Receive() {
        while (!ended) {
            const int code = avcodec_receive_frame(video.get(), frame.get());
            if (code == 0) return true;
            if (code == AVERROR_EOF || code != AVERROR(EAGAIN)) {
                ended = true;
                return false;
            }
            if (flushing) {
                ended = true;
                return false;
            }
            Feed();
        }
        return false;
    }

    /// Hands the decoder the next packet of the picture stream, or tells it the file has ended.
    void Feed() {
        while (true) {
            const int code = av_read_frame(container.get(), packet.get());
            if (code < 0) {
                flushing = true;
                avcodec_send_packet(video.get(), nullptr);
                return;
            }
            const bool ours = packet->stream_index == videoIndex;
            if (ours) avcodec_send_packet(video.get(), packet.get());
            av_packet_unref(packet.get());
            if (ours) return;
        }
    }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path, std::string& error) {
    streams_.reset();
    path_ = path;
    auto streams = std::make_unique<Streams>();
    streams->container = OpenContainer(path, error);
    if (!streams->container) return false;
    streams->video = OpenStream(*streams->container, AVMEDIA_TYPE_VIDEO, streams->videoIndex, path, error);
    if (!streams->video) {
        if (error.empty()) error = path + ": holds no picture stream";
        return false;
    }
    if (streams->video->width <= 0 || streams->video->height <= 0) {
        error = path + ": stream " + std::to_string(streams->videoIndex) + ": pictures have no size";
        return false;
    }
    streams->hasAudio = av_find_best_stream(streams->container.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    streams_ = std::move(streams);
    return true;
}

bool VideoDecoder::isOpen() const { return streams_ != nullptr; }
int VideoDecoder::width() const { return streams_ ? streams_->video->width : 0; }
int VideoDecoder::height() const { return streams_ ? streams_->video->height : 0; }
bool VideoDecoder::hasAudio() const { return streams_ && streams_->hasAudio; }

double VideoDecoder::frameRate() const {
    if (!streams_) return 0;
    const AVStream& stream = *streams_->container->streams[streams_->videoIndex];
    AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

double VideoDecoder::duration() const {
    if (!streams_) return 0;
    const AVFormatContext& container = *streams_->container;
    if (container.duration > 0) return static_cast<double>(container.duration) / AV_TIME_BASE;
    const AVStream& stream = *container.streams[streams_->videoIndex];
    return stream.duration > 0 ? Seconds(stream.duration, stream.time_base) : 0;
}

std::int64_t VideoDecoder::frameCount() const {
    if (!streams_) return 0;
    const AVStream& stream = *streams_->container->streams[streams_->videoIndex];
    if (stream.nb_frames > 0) return stream.nb_frames;
    return static_cast<std::int64_t>(std::llround(duration() * frameRate()));
}

bool VideoDecoder::NextFrame(VideoFrame& out, bool convert) {
    if (!streams_) return false;
    Streams& s = *streams_;
    if (!s.Receive()) return false;
    const AVStream& stream = *s.container->streams[s.videoIndex];
    const std::int64_t stamp = s.frame->best_effort_timestamp;
    const double start = stream.start_time == AV_NOPTS_VALUE ? 0.0 : Seconds(stream.start_time, stream.time_base);
    // Without stamps the pictures follow one another at the frame rate.
    out.time = stamp == AV_NOPTS_VALUE ? static_cast<double>(s.picturesOut) / std::max(frameRate(), 1.0)
                                       : std::max(0.0, Seconds(stamp, stream.time_base) - start);
    ++s.picturesOut;
    out.width = s.frame->width;
    out.height = s.frame->height;
    if (convert) {
        s.scaler.reset(sws_getCachedContext(s.scaler.release(), s.frame->width, s.frame->height,
                                            static_cast<AVPixelFormat>(s.frame->format), s.frame->width,
                                            s.frame->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
        std::uint8_t* planes[1] = {out.pixels.data()};
        const int strides[1] = {out.width * 4};
        if (!s.scaler ||
            sws_scale(s.scaler.get(), s.frame->data, s.frame->linesize, 0, s.frame->height, planes, strides) <= 0)
            std::fill(out.pixels.begin(), out.pixels.end(), std::uint8_t{0});
    } else {
        out.pixels.clear();
    }
    av_frame_unref(s.frame.get());
    return true;
}

bool VideoDecoder::Rewind() {
    if (!streams_) return false;
    Streams& s = *streams_;
    if (av_seek_frame(s.container.get(), s.videoIndex, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    avcodec_flush_buffers(s.video.get());
    s.flushing = s.ended = false;
    s.picturesOut = 0;
    return true;
}

std::shared_ptr<AudioClip> VideoDecoder::DecodeAudio(const std::string& clipName, std::string& error) const {
    if (!streams_ || !streams_->hasAudio) return nullptr;
    // A reading of its own, so the pictures' place in the file is not disturbed.
    FormatPtr container = OpenContainer(path_, error);
    if (!container) return nullptr;
    int index = -1;
    CodecPtr decoder = OpenStream(*container, AVMEDIA_TYPE_AUDIO, index, path_, error);
    if (!decoder) return nullptr;
    const int channels = std::clamp(decoder->ch_layout.nb_channels, 1, 2);
    const int rate = decoder->sample_rate;
    if (rate <= 0) {
        error = path_ + ": stream " + std::to_string(index) + ": sound has no sample rate";
        return nullptr;
    }
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    SwrContext* rawResampler = nullptr;
    if (swr_alloc_set_opts2(&rawResampler, &outLayout, AV_SAMPLE_FMT_FLT, rate, &decoder->ch_layout,
                            decoder->sample_fmt, rate, 0, nullptr) < 0 ||
        swr_init(rawResampler) < 0) {
        swr_free(&rawResampler);
        error = path_ + ": stream " + std::to_string(index) + ": sound can't be converted";
        return nullptr;
    }
    std::unique_ptr<SwrContext, ResamplerFreer> resampler(rawResampler);

    std::vector<float> samples;
    FramePtr frame(av_frame_alloc());
    PacketPtr packet(av_packet_alloc());
    auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            const int room = swr_get_out_samples(resampler.get(), frame->nb_samples);
            const std::size_t at = samples.size();
            samples.resize(at + static_cast<std::size_t>(std::max(room, 0)) * channels);
            std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(samples.data() + at)};
            const int made = swr_convert(resampler.get(), out, room, const_cast<const std::uint8_t**>(frame->extended_data),
                                         frame->nb_samples);
            samples.resize(at + static_cast<std::size_t>(std::max(made, 0)) * channels);
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(container.get(), packet.get()) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(decoder.get(), packet.get()) == 0) drain();
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    if (samples.empty()) return nullptr;
    return AudioClip::FromSamples(clipName, rate, channels, std::move(samples));
}

} // namespace Platform
