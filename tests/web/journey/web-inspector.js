// A client of the web view's remote inspector (WEBKIT_INSPECTOR_HTTP_SERVER on loopback): it
// finds the window's page, runs expressions in it, keeps its console errors and takes
// pictures of it.
import WebSocket from 'ws';

/**
 * The inspector's socket of the first target its start page lists.
 * @param {string} origin the inspector's "http://127.0.0.1:PORT"
 */
async function pageSocket(origin) {
  const deadline = Date.now() + 20000;
  for (;;) {
    try {
      const listing = await (await fetch(`${origin}/`)).text();
      const path = /\/socket\/\d+\/\d+\/WebPage/.exec(listing);
      if (path) return `${origin.replace(/^http/, 'ws')}${path[0]}`;
    } catch {
      // The program has not opened the inspector yet.
    }
    if (Date.now() > deadline) throw new Error('the web view offered no page to inspect');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export class WebInspector {
  /** @param {string} origin */
  static async connect(origin) {
    const socket = new WebSocket(await pageSocket(origin));
    await new Promise((resolve, reject) => {
      socket.once('open', resolve);
      socket.once('error', reject);
    });
    const inspector = new WebInspector(socket);
    await inspector.target;
    await inspector.call('Console.enable');
    return inspector;
  }

  /** @param {WebSocket} socket */
  constructor(socket) {
    this.socket = socket;
    this.lastId = 0;
    this.pending = new Map();
    /** @type {string | null} */
    this.lastError = null;
    this.targetId = null;
    this.target = new Promise((resolve) => { this.targetFound = resolve; });
    socket.on('message', (data) => this.receive(JSON.parse(data.toString())));
    socket.on('close', () => {
      for (const { reject } of this.pending.values()) reject(new Error('the inspector closed'));
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.method === 'Target.targetCreated' && message.params.targetInfo.type === 'page') {
      this.targetId = message.params.targetInfo.targetId;
      this.targetFound();
      return;
    }
    if (message.method !== 'Target.dispatchMessageFromTarget') return;
    const inner = JSON.parse(message.params.message);
    if (inner.method === 'Console.messageAdded' && inner.params.message.level === 'error') {
      this.lastError = inner.params.message.text;
      return;
    }
    const waiting = this.pending.get(inner.id);
    if (!waiting) return;
    this.pending.delete(inner.id);
    if (inner.error) waiting.reject(new Error(`${waiting.method}: ${inner.error.message}`));
    else waiting.resolve(inner.result);
  }

  /** A command to the page's target. @param {string} method @param {object} [params] */
  call(method, params = {}) {
    const id = ++this.lastId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { method, resolve, reject });
      this.socket.send(JSON.stringify({
        id, method: 'Target.sendMessageToTarget', params: { targetId: this.targetId, message: JSON.stringify({ id, method, params }) },
      }));
    });
  }

  /**
   * Runs `run(arg)` in the page and answers its value (a promise's value once it settles).
   * @param {(arg: any) => any} run @param {any} [arg]
   */
  evaluate(run, arg) {
    return this.expression(`(${run})(${JSON.stringify(arg ?? null)})`);
  }

  /** The value of an expression in the page, a promise's value once it settles. @param {string} expression */
  async expression(expression) {
    const thrown = (answer) => {
      if (answer.wasThrown) throw new Error(`the page threw: ${answer.result.description ?? answer.result.value}`);
      return answer.result;
    };
    const result = thrown(await this.call('Runtime.evaluate', { expression }));
    if (!result.objectId) return result.value;
    if (result.className === 'Promise') return thrown(await this.call('Runtime.awaitPromise', { promiseObjectId: result.objectId, returnByValue: true })).value;
    return thrown(await this.call('Runtime.callFunctionOn', { objectId: result.objectId, functionDeclaration: 'function value() { return this; }', returnByValue: true })).value;
  }

  /** A PNG of the page's view. @param {{ width: number, height: number }} size */
  async picture({ width, height }) {
    const { dataURL } = await this.call('Page.snapshotRect', { x: 0, y: 0, width, height, coordinateSystem: 'Viewport' });
    return Buffer.from(dataURL.slice(dataURL.indexOf(',') + 1), 'base64');
  }

  close() {
    this.socket.close();
  }
}
