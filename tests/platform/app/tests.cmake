vexa_test(platform_app
  tests/platform/app/app_components_test.cpp
)
