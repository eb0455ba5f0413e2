list(APPEND VEXA_PLATFORM_SOURCES
  src/platform/audio/audio_backend.cpp
  src/platform/audio/audio_clip.cpp
  src/platform/audio/audio_listener.cpp
  src/platform/audio/audio_service.cpp
  src/platform/audio/audio_source.cpp
  src/platform/audio/null_audio_backend.cpp
  src/platform/audio/openal_audio_backend.cpp
  src/platform/audio/synth.cpp
  src/platform/audio/synth_dsp.cpp
  src/platform/audio/synth_effects.cpp
  src/platform/audio/synth_music.cpp
  src/platform/audio/wav_writer.cpp
)
