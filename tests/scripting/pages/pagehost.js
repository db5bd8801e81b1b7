// Opens one of the block pages in jsdom the way the program's web view does: the page's own
// index.html with "?lang=…", the blockly files from the app folder's vendor/blockly/ (here
// node_modules/blockly/), and a web channel whose object "content" records every slot the
// page calls and lets a test emit the host's signals.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {JSDOM, ResourceLoader, VirtualConsole} = require('jsdom');

const ROOT = path.resolve(__dirname, '../../..');
const APP = path.join(ROOT, 'res/app');
const BLOCKLY = path.join(ROOT, 'node_modules/blockly');

const FOLDERS = {six: 'blockly', four: 'blockly-Q6', three: 'blockly-3axis'};
const API_FOLDERS = {six: 'blocklypython', four: 'blocklypython-Q6', three: 'blocklypython-3axis'};
const EXAMPLE_FOLDERS = {six: 'example/blockly', four: 'example/blockly/Q6', three: 'example/blockly/Brix3'};

const SIGNALS = ['sendJsText', 'LoadBlocklyXml', 'getBlocklyCount', 'clearContent', 'getPythonCode',
    'saveBlockly', 'operateMessage', 'setBlocklyAngle', 'setBlocklyCartesian', 'set3AxisBlocklyAngle',
    'set3AxisBlocklyCartesian'];
const SLOTS = ['receiveJsText', 'receiveJsError', 'recvBlocklyCount', 'recvUpdateCode', 'recvForRunCode',
    'recvSaveBlockly', 'onPageLoadStarted', 'onPageLoadProgress', 'onPageLoadFinished', 'OnBtnNew',
    'OnBtnRun', 'OnBtnSave', 'OnBtnSaveAs', 'OnBtnOpen', 'OnBtnExportGCode', 'OnBtnTransmit',
    'OnBtnReload', 'OnBtnStepRun', 'OnBtnPasueRun', 'receJsLineCode', 'getRovanaAngle',
    'getRovanaCartesian', 'get3AxisRovanaAngle', 'get3AxisRovanaCartesian', 'onActionExampleTriggered',
    'recvBlocksLoaded'];

// qwebchannel.js stand-in: hands the page the recording object once the page asks for it.
// A test that wants to emit signals as soon as the page has connected gets the channel at
// once, while the rest of the page is still loading.
const FAKE_CHANNEL = `
window.QWebChannel = function (transport, ready) {
    var connect = function () {
        ready({objects: {content: transport.content}});
        if (transport.connected)
            transport.connected(window);
    };
    if (transport.connected)
        connect();
    else
        setTimeout(connect, 0);
};`;

function makeContent() {
    const content = {calls: [], listeners: []};
    for (const name of SIGNALS) {
        const handlers = [];
        content[name] = {
            connect: (fn) => handlers.push(fn),
            emit: (...args) => handlers.forEach((fn) => fn(...args)),
            handlerCount: () => handlers.length,
        };
    }
    for (const name of SLOTS) {
        content[name] = (...args) => {
            const call = {slot: name, args};
            content.calls.push(call);
            content.listeners.slice().forEach((fn) => fn(call));
        };
    }
    return content;
}

// Serves the page's files and the blockly package; anything else (a remote URL above all)
// is refused and remembered.
class PageLoader extends ResourceLoader {
    constructor(refused, fetched) {
        super();
        this.refused = refused;
        this.fetched = fetched;
    }

    fetch(url, options) {
        this.fetched.push(url);
        let body = null;
        if (url === 'qrc:///qtwebchannel/qwebchannel.js') {
            body = Buffer.from(FAKE_CHANNEL);
        } else if (url.startsWith('file://')) {
            let file = decodeURIComponent(new URL(url).pathname);
            const vendor = path.join(APP, 'vendor/blockly') + path.sep;
            if (file.startsWith(vendor))
                file = path.join(BLOCKLY, file.slice(vendor.length));
            if ((file.startsWith(APP + path.sep) || file.startsWith(BLOCKLY + path.sep)) && fs.existsSync(file))
                body = fs.readFileSync(file);
        }
        if (body === null) {
            this.refused.push(url);
            const failed = Promise.reject(new Error('refused ' + url));
            failed.catch(() => {});
            failed.abort = () => {};
            return failed;
        }
        const done = Promise.resolve(body);
        done.abort = () => {};
        return done;
    }
}

// Resolves when predicate() holds, checking at every call the page makes and every 5 ms.
function waitFor(predicate, what, timeoutMs = 20000) {
    return new Promise((resolve, reject) => {
        const started = Date.now();
        const tick = () => {
            let value;
            try {
                value = predicate();
            } catch (e) {
                reject(e);
                return;
            }
            if (value) {
                resolve(value);
            } else if (Date.now() - started > timeoutMs) {
                reject(new Error('timed out waiting for ' + what));
            } else {
                setTimeout(tick, 5);
            }
        };
        tick();
    });
}

// Opens the page of a family ("six", "four", "three") in a language; resolves once the page
// has connected to the channel and handed over its first code. connected(content, window),
// when given, runs as soon as the page has connected to the channel.
async function openPage(family, lang = 'en', connected = null) {
    const content = makeContent();
    const refused = [];
    const fetched = [];
    const errors = [];
    const virtualConsole = new VirtualConsole();
    virtualConsole.on('jsdomError', (e) => {
        // jsdom has no layout: text measuring through a canvas is not there, and Blockly
        // falls back on estimates.
        if (!/Not implemented/.test(e.message))
            errors.push(e);
    });
    const file = path.join(APP, FOLDERS[family], 'index.html');
    const url = 'file://' + file + '?lang=' + encodeURIComponent(lang);
    const dom = await JSDOM.fromFile(file, {
        url,
        runScripts: 'dangerously',
        resources: new PageLoader(refused, fetched),
        pretendToBeVisual: true,
        virtualConsole,
        beforeParse(window) {
            window.qt = {webChannelTransport: {content, connected: connected && ((w) => connected(content, w))}};
            window.HTMLCanvasElement.prototype.getContext = () => ({
                font: '',
                measureText: (text) => ({width: 7 * String(text).length}),
            });
        },
    });
    const window = dom.window;
    await waitFor(() => errors.length || content.calls.some((c) => c.slot === 'recvUpdateCode'),
        'the page to connect');
    if (errors.length)
        throw errors[0];
    const page = {
        family, window, content, refused, fetched, errors,
        Blockly: window.Blockly,
        workspace: () => window.Blockly.getMainWorkspace(),
        calls: (slot) => content.calls.filter((c) => c.slot === slot),
        // Emits a signal and resolves with the arguments of the page's next call of slot.
        async ask(signal, args, slot) {
            const before = page.calls(slot).length;
            content[signal].emit(...args);
            await waitFor(() => page.calls(slot).length > before, slot + ' after ' + signal);
            return page.calls(slot)[before].args;
        },
        // Lets the page's queued work (events, the code update) run.
        settle: () => new Promise((resolve) => setTimeout(resolve, 20)),
        close: () => window.close(),
    };
    return page;
}

// Runs generated code under the family's API module with a stand-in device module; returns
// the command lines it sent.
function runBlockCode(family, code) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rovana-pages-'));
    try {
        const script = path.join(dir, 'tmpkzq.py');
        fs.writeFileSync(script, code);
        const run = childProcess.spawnSync(process.env.PYTHON || 'python3',
            ['-B', path.join(__dirname, 'run_block_code.py'), path.join(APP, API_FOLDERS[family]), script],
            {encoding: 'utf8', timeout: 60000});
        if (run.status !== 0)
            throw new Error('the generated code failed:\n' + code + '\n' + run.stderr);
        return JSON.parse(run.stdout);
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

module.exports = {
    runBlockCode,
    ROOT, APP, BLOCKLY, FOLDERS, API_FOLDERS, EXAMPLE_FOLDERS, SIGNALS, SLOTS,
    openPage, waitFor,
};
