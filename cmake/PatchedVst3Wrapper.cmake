# The framework's VST3 process call keeps only the last automation point of each
# parameter. The plug-in needs every point of "section" and of the offsets with its
# sample offset, so the installed wrapper is copied into the build tree with a few
# small additions and compiled in place of the original. Nothing of the wrapper is
# kept in the repository; every anchor must be found exactly once, otherwise the
# configuration stops, so a changed framework cannot slip through unpatched.

set(KESTRUNE_FORWARDING_HEADER "${CMAKE_CURRENT_LIST_DIR}/../source/engine/sections/SectionAutomationForwarding.h")

# Replaces the one occurrence of `anchor` in `text_var` by `replacement`.
function(_kestrune_patch_once text_var anchor replacement what)
    string(FIND "${${text_var}}" "${anchor}" first)
    string(FIND "${${text_var}}" "${anchor}" last REVERSE)

    if(first EQUAL -1)
        message(FATAL_ERROR "VST3 wrapper patch '${what}': anchor not found in ${KESTRUNE_VST3_WRAPPER_SOURCE}")
    endif()

    if(NOT first EQUAL last)
        message(FATAL_ERROR "VST3 wrapper patch '${what}': anchor found more than once in ${KESTRUNE_VST3_WRAPPER_SOURCE}")
    endif()

    string(REPLACE "${anchor}" "${replacement}" patched "${${text_var}}")
    set(${text_var} "${patched}" PARENT_SCOPE)
endfunction()

function(_kestrune_find_vst3_entry out_entry)
    if(NOT TARGET juce_audio_plugin_client_VST3)
        message(FATAL_ERROR "VST3 wrapper patch: the target juce_audio_plugin_client_VST3 does not exist")
    endif()

    get_target_property(sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    set(entries ${sources})
    list(FILTER entries INCLUDE REGEX "/juce_audio_plugin_client/juce_audio_plugin_client_VST3\\.cpp$")
    list(LENGTH entries count)

    if(NOT count EQUAL 1)
        message(FATAL_ERROR "VST3 wrapper patch: expected one juce_audio_plugin_client_VST3.cpp among the "
                            "sources of juce_audio_plugin_client_VST3, found ${count}: ${sources}")
    endif()

    set(${out_entry} "${entries}" PARENT_SCOPE)
endfunction()

function(_kestrune_apply_wrapper_patches text_var)
    set(text "${${text_var}}")

    # The sink of the plug-in instance, looked up once per component.
    _kestrune_patch_once(text
"    AudioProcessor* pluginInstance = nullptr;
"
"    AudioProcessor* pluginInstance = nullptr;
    kestr::SectionAutomationSink* sectionAutomationSink = kestr::toSectionAutomationSink (pluginInstance);
"
        "sink member")

    # Every block starts with empty automation queues, with or without parameter changes.
    _kestrune_patch_once(text
"        midiBuffer.clear();

        if (data.inputParameterChanges != nullptr)
            processParameterChanges (*data.inputParameterChanges);
"
"        midiBuffer.clear();

        if (sectionAutomationSink != nullptr)
            sectionAutomationSink->beginBlock();

        if (data.inputParameterChanges != nullptr)
            processParameterChanges (*data.inputParameterChanges);
"
        "begin block")

    # Every point of a found parameter goes to the sink, then the last one is set as before.
    _kestrune_patch_once(text
"                if (const auto change = getPointFromQueue (paramQueue, numPoints - 1))
                {
                    if (auto* param = comPluginInstance->getParamForVSTParamID (vstParamID))
                        setValueAndNotifyIfChanged (*param, (float) change->value);
                }
"
"                if (auto* param = comPluginInstance->getParamForVSTParamID (vstParamID))
                {
                    if (sectionAutomationSink != nullptr)
                        kestr::forwardAutomationPoints (*sectionAutomationSink, *param, (int) numPoints,
                                                        [paramQueue] (int index, Steinberg::int32& sampleOffset, double& value)
                                                        {
                                                            return paramQueue->getPoint (index, sampleOffset, value) == kResultTrue;
                                                        });

                    if (const auto change = getPointFromQueue (paramQueue, numPoints - 1))
                        setValueAndNotifyIfChanged (*param, (float) change->value);
                }
"
        "forward automation points")

    # A processor whose construction throws must not take the host down with it;
    # the factory then answers that it has no such interface.
    _kestrune_patch_once(text
"static FUnknown* createComponentInstance (Vst::IHostApplication* host)
{
    return static_cast<Vst::IAudioProcessor*> (new JuceVST3Component (host));
}
"
"static FUnknown* createComponentInstance (Vst::IHostApplication* host)
{
    try
    {
        return static_cast<Vst::IAudioProcessor*> (new JuceVST3Component (host));
    }
    catch (...)
    {
        return nullptr;
    }
}
"
        "catch construction failure")

    # The state's trailer carries its own size; a project file whose trailer does not
    # fit inside the state would make the sizes wrap and the reads run outside it.
    # Such a state is damaged: nothing is restored from it.
    _kestrune_patch_once(text
"                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
"
"                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                if (size < jucePrivDataIdentifierSize + 2 * sizeof (uint64)
                    || privateDataSize > size - jucePrivDataIdentifierSize - 2 * sizeof (uint64))
                    return;
"
        "bounded state trailer")

    set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

# Includes relative to the wrapper's own folder must still find the installed files.
function(_kestrune_resolve_relative_includes text_var module_dir)
    set(text "${${text_var}}")
    string(FIND "${text}" "#include \"../" found)

    if(found EQUAL -1)
        message(FATAL_ERROR "VST3 wrapper patch: no relative include found in ${KESTRUNE_VST3_WRAPPER_SOURCE}; "
                            "its layout changed")
    endif()

    string(REPLACE "#include \"../" "#include \"${module_dir}/" text "${text}")
    set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

function(kestrune_patch_vst3_wrapper target)
    _kestrune_find_vst3_entry(original_unit)
    get_filename_component(module_dir "${original_unit}" DIRECTORY)
    set(KESTRUNE_VST3_WRAPPER_SOURCE "${module_dir}/VST3/juce_VST3_Wrapper.cpp")

    if(NOT EXISTS "${KESTRUNE_VST3_WRAPPER_SOURCE}")
        message(FATAL_ERROR "VST3 wrapper patch: ${KESTRUNE_VST3_WRAPPER_SOURCE} does not exist")
    endif()

    get_filename_component(forwarding_header "${KESTRUNE_FORWARDING_HEADER}" ABSOLUTE)

    # Configure again whenever the installed wrapper changes.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${KESTRUNE_VST3_WRAPPER_SOURCE}" "${original_unit}")

    file(READ "${KESTRUNE_VST3_WRAPPER_SOURCE}" wrapper)
    # The installed file has Windows line ends; the anchors are written with plain ones.
    string(REPLACE "\r\n" "\n" wrapper "${wrapper}")

    # The text is only ever quoted, never split as a list or expanded as variables,
    # so nothing in it changes besides the patches.
    _kestrune_apply_wrapper_patches(wrapper)
    _kestrune_resolve_relative_includes(wrapper "${module_dir}")

    set(generated_unit "${CMAKE_CURRENT_BINARY_DIR}/kestrune_vst3_wrapper/juce_audio_plugin_client_VST3.cpp")
    string(CONCAT content
        "// Generated from ${KESTRUNE_VST3_WRAPPER_SOURCE}; edit cmake/PatchedVst3Wrapper.cmake instead.\n"
        "#include \"${forwarding_header}\"\n\n")
    string(APPEND content "${wrapper}")

    # Only a changed text touches the generated unit, so a re-configure does not rebuild it.
    set(previous "")
    if(EXISTS "${generated_unit}")
        file(READ "${generated_unit}" previous)
    endif()
    if(NOT previous STREQUAL content)
        file(WRITE "${generated_unit}" "${content}")
    endif()

    get_target_property(sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list(TRANSFORM sources REPLACE "^.*/juce_audio_plugin_client/juce_audio_plugin_client_VST3\\.cpp$" "${generated_unit}")
    set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES "${sources}")

    message(STATUS "${target}: VST3 wrapper patched into ${generated_unit}")
endfunction()
