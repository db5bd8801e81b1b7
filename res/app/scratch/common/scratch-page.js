// The Scratch page's block editor: the workspace, the code it generates for the page's board,
// and the buttons, all reaching the program through the web channel object "content".
(function () {
  'use strict';

  const T = window.ScratchMsg.text;
  const DEVICES = [['Arduino', T('BOARD_ARDUINO')], ['Rovana', T('BOARD_MICROPYTHON')]];
  let content = null; // the program's side of the channel; null in a plain browser
  let workspace = null;
  let config = null;
  let pushTimer = 0;

  function call(name, ...args) {
    if (content && typeof content[name] === 'function') content[name](...args);
  }

  function report(message) {
    if (content) call('sendErrorMessage', String(message));
    else console.error(message);
  }

  function generate() {
    try {
      return config.generator.workspaceToCode(workspace);
    } catch (e) {
      report(T('NO_CODE').replace('%1', e && e.message ? e.message : e));
      return null;
    }
  }

  // Sends the code to the program's code pane; the tools build or run what the pane holds.
  function pushCode() {
    clearTimeout(pushTimer);
    pushTimer = 0;
    const code = generate();
    if (code !== null) call(config.codeSlot, code);
    return code !== null;
  }

  function storageKey() { return 'rovana-scratch-' + config.target; }

  function saveLocally() {
    try {
      localStorage.setItem(storageKey(),
        JSON.stringify(Blockly.serialization.workspaces.save(workspace)));
    } catch (e) { /* no storage: the workspace lives as long as the page */ }
  }

  function loadState(state) {
    Blockly.Events.disable();
    try {
      Blockly.serialization.workspaces.load(state, workspace);
    } finally {
      Blockly.Events.enable();
    }
    ensureProgramBlock();
  }

  function ensureProgramBlock() {
    if (workspace.getBlocksByType(config.programBlock, false).length) return;
    const block = workspace.newBlock(config.programBlock);
    block.initSvg();
    block.render();
    block.moveBy(40, 40);
  }

  function restore() {
    let saved = null;
    try { saved = localStorage.getItem(storageKey()); } catch (e) { saved = null; }
    if (saved) {
      try {
        loadState(JSON.parse(saved));
        return;
      } catch (e) {
        workspace.clear();
      }
    }
    ensureProgramBlock();
  }

  function saveProject() {
    const project = {
      format: 'rovana-scratch', version: 1, target: config.target,
      workspace: Blockly.serialization.workspaces.save(workspace),
    };
    const blob = new Blob([JSON.stringify(project, null, 1)], { type: 'application/octet-stream' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'project.sb3';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // Far above a real project (tens of kilobytes), low enough to read and parse at once.
  const MAX_PROJECT_MB = 16;

  // The workspace shown stays until the project has been read and built whole: a file that
  // fails leaves the page, and what the program's code pane holds, as they were.
  function openProject(file) {
    if (file.size > MAX_PROJECT_MB * 1024 * 1024) {
      report(T('PROJECT_TOO_LARGE').replace('%1', String(MAX_PROJECT_MB)));
      return;
    }
    const reader = new FileReader();
    reader.onerror = () => report(T('PROJECT_NOT_READ'));
    reader.onload = () => {
      let project;
      try {
        project = JSON.parse(reader.result);
      } catch (e) {
        report(T('NOT_A_PROJECT'));
        return;
      }
      if (!project || project.format !== 'rovana-scratch' || typeof project.workspace !== 'object') {
        report(T('NOT_A_PROJECT'));
        return;
      }
      if (project.target !== config.target) {
        report(T('OTHER_BOARD'));
        return;
      }
      const before = Blockly.serialization.workspaces.save(workspace);
      try {
        workspace.clear();
        loadState(project.workspace);
      } catch (e) {
        workspace.clear();
        try {
          loadState(before);
        } catch (ignored) {
          workspace.clear();
          ensureProgramBlock();
        }
        report(T('UNKNOWN_BLOCKS'));
        return;
      }
      saveLocally();
      pushCode();
    };
    reader.readAsText(file);
  }

  function buildToolbar() {
    const bar = document.getElementById('toolbar');
    const select = document.createElement('select');
    select.id = 'device';
    for (const [name, label] of DEVICES) {
      const option = document.createElement('option');
      option.value = name;
      option.textContent = label;
      option.selected = name.toLowerCase() === config.target;
      select.appendChild(option);
    }
    select.addEventListener('change', () => call('switchToDevice', select.value));
    bar.appendChild(select);

    const button = (id, text, action) => {
      const b = document.createElement('button');
      b.id = id;
      b.textContent = text;
      b.addEventListener('click', action);
      bar.appendChild(b);
    };
    // Each action names its button, its text and the program's slot it calls.
    for (const [id, text, slot] of config.actions)
      button(id, T(text), () => { if (pushCode()) call(slot); });
    button('btnSave', T('SAVE_PROJECT'), saveProject);
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.sb3';
    input.style.display = 'none';
    input.addEventListener('change', () => {
      if (input.files.length) openProject(input.files[0]);
      input.value = '';
    });
    bar.appendChild(input);
    button('btnOpen', T('OPEN_PROJECT'), () => input.click());
  }

  function start(options) {
    config = options;
    // The page's language and its font, for the page's own parts and for the blocks, which
    // are drawn and measured in it.
    const font = window.ScratchMsg.fontFamily();
    document.documentElement.lang = window.ScratchMsg.language();
    document.documentElement.style.setProperty('--rovana-font', font);
    buildToolbar();
    workspace = Blockly.inject('blocklyDiv', {
      toolbox: Blockly.rovanaToolbox(config.programBlock),
      theme: Blockly.Theme.defineTheme('rovana-' + window.ScratchMsg.language(), {
        base: Blockly.Themes.Classic, fontStyle: { family: font } }),
      media: '../../vendor/blockly/media/',
      trashcan: true,
      sounds: false, // the sound files cannot be fetched from local files
      zoom: { controls: true, wheel: true, startScale: 0.9 },
      move: { scrollbars: true, drag: true, wheel: false },
    });
    restore();
    workspace.addChangeListener(Blockly.Events.disableOrphans);
    workspace.addChangeListener((event) => {
      if (event.isUiEvent) return;
      saveLocally();
      clearTimeout(pushTimer);
      pushTimer = setTimeout(pushCode, 150);
    });
    window.addEventListener('resize', () => Blockly.svgResize(workspace));

    if (typeof qt !== 'undefined' && qt.webChannelTransport) {
      new QWebChannel(qt.webChannelTransport, (channel) => {
        content = channel.objects.content;
        pushCode();
      });
    }
  }

  // For the program's tests and the curious: the page's state as the host would see it.
  window.rovanaScratch = {
    start: start,
    code: () => generate(),
    workspace: () => workspace,
    load: (state) => { workspace.clear(); loadState(state); pushCode(); },
    saveProject: saveProject,
    openProject: openProject,
    isConnected: () => content !== null,
  };
})();
