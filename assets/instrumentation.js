(function(){
  var post=function(kind,text){try{window.ipc.postMessage('console-log:'+JSON.stringify({t:kind,m:text}));}catch(e){}};
  try{
    var c=window.console;
    var builtin={log:c.log.bind(c),warn:c.warn.bind(c),error:c.error.bind(c)};
    var show=function(a){
      if(a===null)return 'null';
      if(a===undefined)return 'undefined';
      if(typeof a==='object'){try{return JSON.stringify(a);}catch(e){return '[object]';}}
      return String(a);
    };
    var wrap=function(kind,original){
      return function(){
        try{post(kind,Array.prototype.map.call(arguments,show).join(' '));}catch(e){}
        return original.apply(null,arguments);
      };
    };
    c.log=wrap('log',builtin.log);
    c.info=wrap('log',builtin.log);
    c.debug=wrap('log',builtin.log);
    c.warn=wrap('warn',builtin.warn);
    c.error=wrap('err',builtin.error);
  }catch(e){}
  try{
    var size=function(n){return n===0?'\u2014':n<1024?n+'B':(n/1024).toFixed(1)+'KB';};
    var kindOf=function(e){
      if(e.entryType==='navigation')return 'doc';
      var i=e.initiatorType||'';
      return i==='link'?'css':i==='xmlhttprequest'?'xhr':i||'other';
    };
    var navigationReported=false;
    var line=function(e){
      var status=typeof e.responseStatus==='number'&&e.responseStatus>0?String(e.responseStatus):'\u2014';
      var duration=Math.round(e.duration||0);
      var bytes=e.transferSize||e.encodedBodySize||0;
      return '['+kindOf(e)+'] '+status+'  '+e.name+'  \u00b7  '+duration+'ms  \u00b7  '+size(bytes);
    };
    var report=function(e){
      try{
        // The engine hands over the navigation entry twice, first before the load event has
        // ended: report it once, complete.
        if(e.entryType==='navigation'){
          if(navigationReported||!e.loadEventEnd)return;
          navigationReported=true;
        }
        post('net',line(e));
      }catch(x){}
    };
    var observe=function(type){
      try{
        new PerformanceObserver(function(list){list.getEntries().forEach(report);}).observe({type:type,buffered:true});
      }catch(e){}
    };
    observe('resource');
    var types=(window.PerformanceObserver&&PerformanceObserver.supportedEntryTypes)||[];
    if(types.indexOf('navigation')>=0)observe('navigation');
  }catch(e){}
})();
