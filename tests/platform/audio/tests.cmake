vexa_test(platform_audio
  tests/platform/audio/audio_clip_test.cpp
  tests/platform/audio/audio_service_test.cpp
  tests/platform/audio/audio_source_test.cpp
  tests/platform/audio/null_audio_backend_test.cpp
  tests/platform/audio/openal_audio_backend_test.cpp
  tests/platform/audio/synth_test.cpp
)
