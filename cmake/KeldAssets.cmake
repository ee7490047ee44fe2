# Fonts and icons embedded into keld_ui at build time. Nothing binary is committed: the text face
# comes from the Debian package fonts-inter, the line icons from lucide-static as scripts/setup
# fetches it into .cache/. The resource file is generated here from those files.
set(KELD_LUCIDE_VERSION "1.87.0")
set(KELD_LUCIDE_DIR "${PROJECT_SOURCE_DIR}/.cache/lucide-static-${KELD_LUCIDE_VERSION}")
set(KELD_INTER_DIR "/usr/share/fonts/opentype/inter" CACHE PATH "Folder of the Inter font files")

function(keld_embed_assets target)
    if(NOT EXISTS "${KELD_LUCIDE_DIR}/.complete")
        message(FATAL_ERROR "The line icons are missing (${KELD_LUCIDE_DIR}). Run scripts/setup "
            "first: it fetches lucide-static ${KELD_LUCIDE_VERSION}.")
    endif()
    set(entries "")
    foreach(weight Light Regular Medium SemiBold Bold)
        set(font "${KELD_INTER_DIR}/Inter-${weight}.otf")
        if(NOT EXISTS "${font}")
            message(FATAL_ERROR "The text face is missing (${font}). Run scripts/setup first: it "
                "installs the Debian package fonts-inter.")
        endif()
        # Stored as they are, so that the program registers the resource's bytes without a copy
        # (AppFonts).
        string(APPEND entries "    <file alias=\"fonts/Inter-${weight}.otf\" "
            "compression-algorithm=\"none\">${font}</file>\n")
    endforeach()
    string(APPEND entries
        "    <file alias=\"fonts/lucide.ttf\">${KELD_LUCIDE_DIR}/font/lucide.ttf</file>\n")

    file(STRINGS "${PROJECT_SOURCE_DIR}/assets/icons/lucide.txt" names REGEX "^[a-z0-9-]+$")
    set(depends "${PROJECT_SOURCE_DIR}/assets/icons/lucide.txt")
    foreach(name IN LISTS names)
        set(svg "${KELD_LUCIDE_DIR}/icons/${name}.svg")
        if(NOT EXISTS "${svg}")
            message(FATAL_ERROR "lucide-static ${KELD_LUCIDE_VERSION} has no icon \"${name}\".")
        endif()
        string(APPEND entries "    <file alias=\"lucide/${name}.svg\">${svg}</file>\n")
    endforeach()

    # Provider icons: the program's own SVGs, plus Lucide glyphs where one shows the service.
    file(GLOB own CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/icons/*.svg")
    foreach(svg IN LISTS own)
        get_filename_component(file "${svg}" NAME)
        string(APPEND entries "    <file alias=\"assets/icons/${file}\">${svg}</file>\n")
    endforeach()
    # Brand marks: every other folder under assets/ is one brand's (see BrandConfig::asset).
    file(GLOB brandMarks CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*/*.svg")
    foreach(svg IN LISTS brandMarks)
        get_filename_component(folder "${svg}" DIRECTORY)
        get_filename_component(brand "${folder}" NAME)
        if(NOT brand STREQUAL "icons")
            get_filename_component(file "${svg}" NAME)
            string(APPEND entries "    <file alias=\"assets/${brand}/${file}\">${svg}</file>\n")
        endif()
    endforeach()
    foreach(pair "email=mail" "newspaper=newspaper" "news=rss" "automated=workflow"
                 "article=file-text" "pause=pause" "eye_open=eye" "filter=funnel" "region=map"
                 "requests=inbox" "trending_up=trending-up")
        string(REPLACE "=" ";" pair "${pair}")
        list(GET pair 0 asset)
        list(GET pair 1 name)
        string(APPEND entries "    <file alias=\"assets/icons/${asset}.svg\">"
            "${KELD_LUCIDE_DIR}/icons/${name}.svg</file>\n")
    endforeach()

    # The hosted editors' web applications: our own HTML, JavaScript and CSS, served to their
    # web views from the resources (never from the network).
    file(GLOB editorFiles CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/editor/*.html"
        "${PROJECT_SOURCE_DIR}/assets/editor/*.js" "${PROJECT_SOURCE_DIR}/assets/editor/*.css")
    foreach(file IN LISTS editorFiles)
        get_filename_component(name "${file}" NAME)
        string(APPEND entries "    <file alias=\"assets/editor/${name}\">${file}</file>\n")
    endforeach()

    set(qrc "${CMAKE_CURRENT_BINARY_DIR}/keld_assets.qrc")
    file(CONFIGURE OUTPUT "${qrc}" CONTENT "<RCC>\n  <qresource prefix=\"/\">\n${entries}  </qresource>\n</RCC>\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${depends})
    target_sources(${target} PRIVATE "${qrc}")
endfunction()
